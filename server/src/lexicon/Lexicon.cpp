#include "lexicon/Lexicon.h"

#include "util/Log.h"
#include "util/Text.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace vocaby {
namespace {

std::size_t maxMeanings = 3;

void addUnique(std::vector<std::string> &list, const std::string &value) {
    if (!value.empty() && std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// The dictionaries' grammar tag of a WordNet part of speech.
std::string grammarTag(char pos) {
    switch (pos) {
    case 'n': return "n";
    case 'v': return "v";
    case 'a': return "adj";
    default: return "adv";
    }
}

// The part of speech an English word is most often used in, by WordNet's tagged
// sense counts: a noun unless another part is clearly commoner ("mouse", "plum":
// nouns; "sink": a verb); empty for a word WordNet lacks.
std::string commonestPart(const WordNet &wn, const std::string &word) {
    std::string key = WordNet::lemmaKey(word), best;
    int bestCount = -1;
    for (char pos : WordNet::parts) {
        if (!wn.listed(key, pos)) continue;
        int count = (wn.familiarity(key, pos) + 1) * (pos == 'n' ? 3 : 1);
        if (count > bestCount) bestCount = count, best = grammarTag(pos);
    }
    return best;
}

// The grammar most of a word's articles give, or empty.
std::string commonestGrammar(const std::vector<FreeDictEntry> &entries) {
    std::map<std::string, int> counts;
    for (const FreeDictEntry &entry : entries)
        if (!entry.partOfSpeech.empty()) ++counts[entry.partOfSpeech];
    auto best = std::max_element(counts.begin(), counts.end(),
                                 [](const auto &a, const auto &b) { return a.second < b.second; });
    return best == counts.end() ? "" : best->first;
}

} // namespace

Lexicon::Paths Lexicon::Paths::fromEnvironment() {
    Paths paths;
    if (const char *dir = std::getenv("VOCABY_WORDNET_DIR"); dir && *dir) paths.wordnet = dir;
    if (const char *dir = std::getenv("VOCABY_FREEDICT_DIR"); dir && *dir) paths.freedict = dir;
    return paths;
}

const WordNet *Lexicon::wordnet() {
    std::call_once(wordnetOnce_, [this] {
        auto started = std::chrono::steady_clock::now();
        if (auto wn = WordNet::open(paths_.wordnet)) {
            wordnet_ = std::make_unique<WordNet>(std::move(*wn));
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            Log::info("vocaby.ai", "WordNet loaded from " + paths_.wordnet + " in " + std::to_string(ms.count()) + " ms");
        } else {
            Log::error("vocaby.ai", "no WordNet database in " + paths_.wordnet);
        }
    });
    return wordnet_.get();
}

const FreeDict *Lexicon::dictionary(const std::string &from, const std::string &to) {
    if (from.empty() || to.empty()) return nullptr;
    std::string name = from + "-" + to;
    std::lock_guard<std::mutex> lock(dictionariesMutex_);
    auto it = dictionaries_.find(name);
    if (it == dictionaries_.end()) {
        std::unique_ptr<FreeDict> loaded;
        if (auto dict = FreeDict::open(paths_.freedict + "/freedict-" + name)) {
            loaded = std::make_unique<FreeDict>(std::move(*dict));
            Log::info("vocaby.ai", "dictionary " + name + " loaded (" + std::to_string(loaded->headwords()) +
                                       " headwords)");
        }
        it = dictionaries_.emplace(name, std::move(loaded)).first;
    }
    return it->second.get();
}

bool Lexicon::canTranslate(const Language &from, const Language &to) {
    if (from.code == to.code) return true;
    if (dictionary(from.freedict, to.freedict)) return true;
    const std::string &en = Languages::english().freedict;
    return !from.isEnglish() && !to.isEnglish() && dictionary(from.freedict, en) && dictionary(en, to.freedict);
}

std::optional<Translation> Lexicon::direct(const std::string &word, const Language &from, const Language &to,
                                           const std::string &partOfSpeech) {
    const FreeDict *dict = dictionary(from.freedict, to.freedict);
    if (!dict) return std::nullopt;
    std::string asked = Text::trim(word);
    std::vector<FreeDictEntry> entries = dict->lookup(asked);
    if (entries.empty() && from.isEnglish()) {
        // "cats", "running": try WordNet's base forms.
        if (const WordNet *wn = wordnet())
            for (char pos : WordNet::parts) {
                for (const std::string &base : wn->baseForms(asked, pos)) {
                    entries = dict->lookup(base);
                    if (!entries.empty()) {
                        asked = base;
                        std::replace(asked.begin(), asked.end(), '_', ' ');
                        break;
                    }
                }
                if (!entries.empty()) break;
            }
    }
    if (entries.empty()) return std::nullopt;
    // Letter case tells words apart where the dictionary has both ("essen": eat,
    // "Essen": meal).
    if (std::any_of(entries.begin(), entries.end(), [&](const FreeDictEntry &e) { return e.headword == asked; }))
        std::erase_if(entries, [&](const FreeDictEntry &e) { return e.headword != asked; });

    // Without a grammar asked for, an English word is taken in its commonest part
    // of speech ("mouse" → Maus before "Mäuse fangen"), another language's word in
    // the one most of its articles give ("Geld": money before monetary).
    std::string wanted = partOfSpeech;
    if (wanted.empty() && from.isEnglish())
        if (const WordNet *wn = wordnet()) wanted = commonestPart(*wn, asked);
    if (wanted.empty()) wanted = commonestGrammar(entries);

    // A translation whose own entry in the reverse dictionary leads back to the
    // word is the common one ("cat" → "chat", not "mégère").
    const FreeDict *reverse = dictionary(to.freedict, from.freedict);
    std::string folded = Text::fold(asked);
    struct Candidate {
        std::string text;
        bool confirmed = false;
        bool specialized = false;
        int grammar = 1;      // 0: the wanted grammar, 1: none given, 2: another one
        int commonness = 0;   // of an English translation, from WordNet
        std::size_t reverseRank = SIZE_MAX; // the word's place among the reverse entry's translations
        std::size_t reverseArticles = 0;    // the reverse dictionary's articles on the translation
        int occurrences = 1;                // the word's articles that give this translation
        const FreeDictEntry *entry = nullptr;
    };
    std::vector<Candidate> candidates;
    const WordNet *wn = to.isEnglish() ? wordnet() : nullptr;
    Translation result;
    std::size_t checked = 0;
    for (const FreeDictEntry &entry : entries) {
        if (result.partOfSpeech.empty() || entry.partOfSpeech == wanted) result.partOfSpeech = entry.partOfSpeech;
        for (std::size_t i = 0; i < entry.translations.size(); ++i) {
            const std::string &text = entry.translations[i];
            auto seen = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate &c) { return c.text == text; });
            if (seen != candidates.end()) {
                // Plain in any article is plain ("Fenster" of a building and of a screen).
                ++seen->occurrences;
                seen->specialized = seen->specialized && entry.specialized[i];
                continue;
            }
            const std::string &grammar = entry.grammar[i].empty() ? entry.partOfSpeech : entry.grammar[i];
            Candidate c{text, false, entry.specialized[i],
                        wanted.empty() || grammar.empty() ? 1 : grammar == wanted ? 0 : 2, 0, SIZE_MAX, 0, 1, &entry};
            if (reverse && ++checked <= 100) {
                for (const FreeDictEntry &r : reverse->lookup(text, 8))
                    for (std::size_t k = 0; k < r.translations.size(); ++k)
                        if (Text::fold(r.translations[k]) == folded)
                            c.confirmed = true, c.reverseRank = std::min(c.reverseRank, k);
                c.reverseArticles = reverse->articles(text);
            }
            if (wn)
                for (char pos : WordNet::parts) c.commonness += wn->familiarity(WordNet::lemmaKey(text), pos);
            candidates.push_back(std::move(c));
        }
    }
    // Best first, in the wanted grammar: an everyday translation that leads back to
    // the word; then the one more of the word's articles give ("Fenster"); the
    // commoner English word ("dog" before "mine car"); one whose reverse entry names
    // the word first ("Maus": mouse, before "Messrechen": comb, mouse); one the
    // reverse dictionary has more articles on ("Hund" before "Bandhaken"); the
    // sense the dictionary illustrates with more examples.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        if (a.grammar != b.grammar) return a.grammar < b.grammar;
        bool aBest = a.confirmed && !a.specialized, bBest = b.confirmed && !b.specialized;
        if (aBest != bBest) return aBest;
        if (a.occurrences != b.occurrences) return a.occurrences > b.occurrences;
        if (a.commonness != b.commonness) return a.commonness > b.commonness;
        if (a.reverseRank != b.reverseRank) return a.reverseRank < b.reverseRank;
        if (a.confirmed && b.confirmed && a.reverseArticles != b.reverseArticles)
            return a.reverseArticles > b.reverseArticles;
        if (a.entry->examples.size() != b.entry->examples.size())
            return a.entry->examples.size() > b.entry->examples.size();
        if (a.specialized != b.specialized) return !a.specialized;
        return a.confirmed && !b.confirmed;
    });
    bool anyBest = candidates.front().confirmed && !candidates.front().specialized;
    for (const Candidate &c : candidates)
        if (!anyBest || (c.confirmed && !c.specialized)) addUnique(result.meanings, c.text);
    std::vector<const FreeDictEntry *> used;
    for (const Candidate &c : candidates) {
        if (std::find(used.begin(), used.end(), c.entry) != used.end()) continue;
        used.push_back(c.entry);
        for (const auto &example : c.entry->examples)
            if (result.examples.size() < 3) result.examples.push_back(example);
    }
    if (result.meanings.size() > maxMeanings) result.meanings.resize(maxMeanings);
    return result;
}

std::optional<Translation> Lexicon::translate(const std::string &word, const Language &from, const Language &to,
                                              const std::string &partOfSpeech) {
    if (Text::trim(word).empty()) return std::nullopt;
    if (auto found = direct(word, from, to, partOfSpeech)) return found;
    const Language &english = Languages::english();
    if (from.isEnglish() || to.isEnglish()) return std::nullopt;
    auto viaEnglish = direct(word, from, english, partOfSpeech);
    if (!viaEnglish) return std::nullopt;
    Translation result;
    for (std::size_t i = 0; i < viaEnglish->meanings.size() && i < 2; ++i)
        if (auto second = direct(viaEnglish->meanings[i], english, to, partOfSpeech)) {
            if (result.partOfSpeech.empty()) result.partOfSpeech = second->partOfSpeech;
            for (const std::string &m : second->meanings) addUnique(result.meanings, m);
        }
    if (result.meanings.empty()) return std::nullopt;
    if (result.meanings.size() > maxMeanings) result.meanings.resize(maxMeanings);
    if (result.partOfSpeech.empty()) result.partOfSpeech = viaEnglish->partOfSpeech;
    return result;
}

} // namespace vocaby
