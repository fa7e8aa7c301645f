#include "lexicon/Lexicon.h"

#include "config/InstalledData.h"
#include "lexicon/BaseForms.h"
#include "lexicon/InputForm.h"
#include "lexicon/Senses.h"
#include "lexicon/TranslationForm.h"
#include "util/Log.h"
#include "util/Text.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace vocaby {
namespace {

// The best translation and at most one alternative of its sense.
std::size_t maxMeanings = 2;
// The core lexicon whose English headwords rank English words by frequency: the largest.
const char *const bandsLanguage = "fa";
// The language CC-CEDICT translates.
const char *const chinese = "zh";

void addUnique(std::vector<std::string> &list, const std::string &value)
{
    if (!value.empty() && std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// The dictionaries' grammar tag of a WordNet part of speech.
std::string grammarTag(char pos)
{
    switch (pos) {
    case 'n':
        return "n";
    case 'v':
        return "v";
    case 'a':
        return "adj";
    default:
        return "adv";
    }
}

// The part of speech an English word is most often used in, by WordNet's tagged
// sense counts: a noun unless another part is clearly commoner ("mouse", "plum":
// nouns; "sink": a verb); empty for a word WordNet lacks.
std::string commonestPart(const WordNet &wn, const std::string &word)
{
    std::string key = WordNet::lemmaKey(word), best;
    int bestCount = -1;
    for (char pos : WordNet::parts) {
        if (!wn.listed(key, pos))
            continue;
        int count = (wn.familiarity(key, pos) + 1) * (pos == 'n' ? 3 : 1);
        if (count > bestCount)
            bestCount = count, best = grammarTag(pos);
    }
    return best;
}

// A dictionary's grammar tag as the core lexicons write it ("vt": "v").
std::string lexiconTag(const std::string &tag)
{
    return tag == "vt" || tag == "vi" ? "v" : tag;
}

// The first line of a part of speech, else the first line (of a non-empty list).
const CoreEntry *inPart(const std::vector<const CoreEntry *> &lines, const std::string &part)
{
    auto it = std::find_if(lines.begin(), lines.end(), [&](const CoreEntry *e) { return e->partOfSpeech == part; });
    return it == lines.end() ? lines.front() : *it;
}

// The folder of the core lexicons: installed beside the program (bin/../share/vocaby/lexicon),
// else the source tree's.
std::string defaultLexiconDir()
{
    if (auto installed = InstalledData::folder("lexicon"))
        return *installed;
#ifdef VOCABY_SOURCE_LEXICON_DIR
    return VOCABY_SOURCE_LEXICON_DIR;
#else
    return "";
#endif
}

// The grammar most of a word's articles give, or empty.
std::string commonestGrammar(const std::vector<FreeDictEntry> &entries)
{
    std::map<std::string, int> counts;
    for (const FreeDictEntry &entry : entries)
        if (!entry.partOfSpeech.empty())
            ++counts[entry.partOfSpeech];
    auto best = std::max_element(counts.begin(), counts.end(),
                                 [](const auto &a, const auto &b) { return a.second < b.second; });
    return best == counts.end() ? "" : best->first;
}

// The database kept under `key`, opened by `open` (returning an optional) at the
// first call; a failed open is remembered as none.
template<class T, class Open>
const T *cached(std::mutex &mutex, std::map<std::string, std::unique_ptr<T>> &cache, const std::string &key, Open open)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(key);
    if (it == cache.end()) {
        std::unique_ptr<T> loaded;
        if (auto opened = open())
            loaded = std::make_unique<T>(std::move(*opened));
        it = cache.emplace(key, std::move(loaded)).first;
    }
    return it->second.get();
}

} // namespace

Lexicon::Paths Lexicon::Paths::fromEnvironment()
{
    Paths paths;
    if (const char *dir = std::getenv("VOCABY_WORDNET_DIR"); dir && *dir)
        paths.wordnet = dir;
    if (const char *dir = std::getenv("VOCABY_FREEDICT_DIR"); dir && *dir)
        paths.freedict = dir;
    const char *lexicons = std::getenv("VOCABY_LEXICON_DIR");
    paths.lexicons = lexicons && *lexicons ? lexicons : defaultLexiconDir();
    return paths;
}

const WordNet *Lexicon::wordnet()
{
    std::call_once(wordnetOnce_, [this] {
        auto started = std::chrono::steady_clock::now();
        if (auto wn = WordNet::open(paths_.wordnet)) {
            wordnet_ = std::make_unique<WordNet>(std::move(*wn));
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            Log::info("vocaby.ai",
                      "WordNet loaded from " + paths_.wordnet + " in " + std::to_string(ms.count()) + " ms");
        } else {
            Log::error("vocaby.ai", "no WordNet database in " + paths_.wordnet);
        }
    });
    return wordnet_.get();
}

const FreeDict *Lexicon::dictionary(const std::string &from, const std::string &to)
{
    if (from.empty() || to.empty())
        return nullptr;
    std::string name = from + "-" + to;
    return cached(dictionariesMutex_, dictionaries_, name, [&] {
        auto dict = FreeDict::open(paths_.freedict + "/freedict-" + name);
        if (dict)
            Log::info("vocaby.ai",
                      "dictionary " + name + " loaded (" + std::to_string(dict->headwords()) + " headwords)");
        return dict;
    });
}

const CoreLexicon *Lexicon::core(const std::string &languageCode)
{
    if (paths_.lexicons.empty() || languageCode.empty() || languageCode == Languages::english().code)
        return nullptr;
    return cached(coresMutex_, cores_, languageCode, [&] {
        auto lexicon = CoreLexicon::open(paths_.lexicons + "/en-" + languageCode + ".tsv");
        if (lexicon)
            Log::info("vocaby.ai",
                      "core lexicon en-" + languageCode + " loaded (" + std::to_string(lexicon->size()) + " entries)");
        return lexicon;
    });
}

const Cedict *Lexicon::cedict()
{
    std::call_once(cedictOnce_, [this] {
        if (paths_.lexicons.empty())
            return;
        if (auto dictionary = Cedict::open(paths_.lexicons + "/zh-en.cedict.tsv")) {
            cedict_ = std::make_unique<Cedict>(std::move(*dictionary));
            Log::info("vocaby.ai", "CC-CEDICT loaded (" + std::to_string(cedict_->size()) + " entries)");
        }
    });
    return cedict_.get();
}

const TopicLists *Lexicon::topics()
{
    std::call_once(topicsOnce_, [this] {
        if (paths_.lexicons.empty())
            return;
        if (auto lists = TopicLists::open(paths_.lexicons + "/topics.tsv"))
            topics_ = std::make_unique<TopicLists>(std::move(*lists));
    });
    return topics_.get();
}

const WordFrequency *Lexicon::frequency(const std::string &languageCode)
{
    if (paths_.lexicons.empty() || languageCode.empty())
        return nullptr;
    return cached(frequenciesMutex_, frequencies_, languageCode,
                  [&] { return WordFrequency::open(paths_.lexicons + "/frequency/" + languageCode + ".txt"); });
}

bool Lexicon::reachesEnglish(const Language &language)
{
    return core(language.code) || (language.code == chinese && cedict());
}

bool Lexicon::canTranslate(const Language &from, const Language &to)
{
    if (from.code == to.code)
        return true;
    auto reaches = [this](const Language &a, const Language &b) {
        return dictionary(a.freedict, b.freedict) || (a.isEnglish() && reachesEnglish(b))
            || (b.isEnglish() && reachesEnglish(a));
    };
    if (reaches(from, to))
        return true;
    const Language &en = Languages::english();
    return !from.isEnglish() && !to.isEnglish() && reaches(from, en) && reaches(en, to);
}

std::vector<std::pair<std::string, char>> Lexicon::englishBases(const std::string &word,
                                                                const std::string &partOfSpeech)
{
    std::vector<std::pair<std::string, char>> out;
    const WordNet *wn = wordnet();
    if (!wn)
        return out;
    // A part of speech asked for is the only one: "easter", a noun, is no form of "east".
    std::vector<char> order;
    if (char wanted = Senses::wordNetPart(partOfSpeech))
        order.push_back(wanted);
    else
        order.assign(WordNet::parts.begin(), WordNet::parts.end());
    for (char pos : order)
        for (std::string base : wn->baseForms(word, pos)) {
            std::replace(base.begin(), base.end(), '_', ' ');
            if (std::none_of(out.begin(), out.end(), [&](const auto &b) { return b.first == base; }))
                out.emplace_back(base, pos);
        }
    return out;
}

std::vector<const CoreEntry *> Lexicon::listed(const CoreLexicon &lexicon, const std::string &word,
                                               std::string &partOfSpeech)
{
    std::vector<const CoreEntry *> entries = lexicon.entries(word);
    if (!entries.empty())
        return entries;
    // "went", "children": WordNet's base forms, taken in the part they came from.
    for (const auto &[base, pos] : englishBases(word, partOfSpeech)) {
        entries = lexicon.entries(base);
        if (entries.empty())
            continue;
        if (partOfSpeech.empty())
            partOfSpeech = grammarTag(pos);
        break;
    }
    return entries;
}

std::optional<Translation> Lexicon::fromEnglish(const CoreLexicon &lexicon, const std::string &word,
                                                const std::string &partOfSpeech)
{
    std::string wanted = lexiconTag(partOfSpeech);
    std::vector<const CoreEntry *> entries = listed(lexicon, word, wanted);
    if (entries.empty())
        return std::nullopt;
    const CoreEntry *chosen = inPart(entries, wanted);
    Translation result;
    // The everyday translation and at most one alternative of the same sense.
    for (std::size_t i = 0; i < chosen->translations.size() && i < 2; ++i)
        result.meanings.push_back(chosen->translations[i]);
    result.partOfSpeech = chosen->partOfSpeech;
    result.related = lexicon.related(*chosen);
    result.english = chosen->headword;
    return result;
}

std::optional<Translation> Lexicon::intoEnglish(const CoreLexicon &lexicon, const std::string &word,
                                                const std::string &partOfSpeech)
{
    std::vector<const CoreEntry *> sources = lexicon.sources(word);
    if (sources.empty())
        return std::nullopt;
    std::string wanted = lexiconTag(partOfSpeech);
    const CoreEntry *best = inPart(sources, wanted);
    Translation result;
    result.partOfSpeech = best->partOfSpeech;
    result.meanings.push_back(best->headword);
    // One more headword that gives the word first in the same part of speech ("بزرگ": big, large).
    std::string key = CoreLexicon::key(word);
    for (const CoreEntry *entry : sources) {
        if (entry->partOfSpeech != best->partOfSpeech || entry->headword == best->headword)
            continue;
        if (CoreLexicon::key(entry->translations.front()) != key)
            continue;
        if (result.meanings.size() < 2)
            result.meanings.push_back(entry->headword);
        addUnique(result.related, entry->headword);
    }
    return result;
}

std::optional<Translation> Lexicon::senseOf(const std::string &english, const std::string &meaning, const Language &to)
{
    const CoreLexicon *lexicon = core(to.code);
    if (!lexicon)
        return std::nullopt;
    std::string part;
    std::vector<const CoreEntry *> entries = listed(*lexicon, english, part);
    std::string wanted = CoreLexicon::key(meaning);
    for (const CoreEntry *entry : entries)
        for (const std::string &t : entry->translations)
            if (CoreLexicon::key(t) == wanted)
                return Translation{
                    entry->translations, {}, entry->partOfSpeech, lexicon->related(*entry), entry->headword};
    return std::nullopt;
}

int Lexicon::band(const std::string &english)
{
    const CoreLexicon *lexicon = core(bandsLanguage);
    return lexicon ? lexicon->band(english) : 0;
}

std::string Lexicon::usualPart(const std::string &english)
{
    // The core lexicon lists a word's commonest part first ("match": the noun),
    // WordNet's tagged counts tell for the others.
    if (const CoreLexicon *lexicon = core(bandsLanguage))
        if (auto entries = lexicon->entries(english); !entries.empty()) {
            const std::string &part = entries.front()->partOfSpeech;
            if (part == "n" || part == "v" || part == "adj" || part == "adv")
                return part;
        }
    const WordNet *wn = wordnet();
    return wn ? commonestPart(*wn, english) : "";
}

std::optional<Translation> Lexicon::direct(const std::string &word, const Language &from, const Language &to,
                                           const std::string &partOfSpeech)
{
    if (from.isEnglish() && !to.isEnglish())
        if (const CoreLexicon *lexicon = core(to.code))
            if (auto found = fromEnglish(*lexicon, word, partOfSpeech))
                return found;
    if (to.isEnglish() && !from.isEnglish())
        if (const CoreLexicon *lexicon = core(from.code))
            if (auto found = intoEnglish(*lexicon, word, partOfSpeech))
                return found;
    if (const Cedict *zh = from.isEnglish() && to.code == chinese ? cedict() : nullptr) {
        std::string part = partOfSpeech.empty() ? usualPart(word) : lexiconTag(partOfSpeech);
        if (auto found = zh->fromEnglish(word, part, frequency(chinese)))
            return found;
        for (const auto &[base, pos] : englishBases(word, partOfSpeech)) // "went": go
            if (auto found = zh->fromEnglish(base, part.empty() ? grammarTag(pos) : part, frequency(chinese)))
                return found;
        return std::nullopt;
    }
    if (const Cedict *zh = to.isEnglish() && from.code == chinese ? cedict() : nullptr)
        return zh->intoEnglish(word);
    const FreeDict *dict = dictionary(from.freedict, to.freedict);
    if (!dict)
        return std::nullopt;
    return fromDictionary(*dict, word, from, to, partOfSpeech);
}

std::optional<Translation> Lexicon::fromDictionary(const FreeDict &source, const std::string &word,
                                                   const Language &from, const Language &to,
                                                   const std::string &partOfSpeech)
{
    const FreeDict *dict = &source;
    std::string asked = Text::trim(word);
    std::vector<FreeDictEntry> entries = dict->lookup(asked);
    // "cats", "running": try WordNet's base forms; "perros", "mangeons": a Romance word's.
    if (entries.empty() && from.isEnglish())
        for (const auto &[base, pos] : englishBases(asked, partOfSpeech)) {
            entries = dict->lookup(base);
            if (entries.empty())
                continue;
            asked = base;
            break;
        }
    if (entries.empty() && !from.isEnglish())
        for (const std::string &base : BaseForms::of(Text::fold(asked), from.code)) {
            entries = dict->lookup(base);
            if (entries.empty())
                continue;
            asked = base;
            break;
        }
    if (entries.empty())
        return std::nullopt;
    // Letter case tells words apart where the dictionary has both ("essen": eat,
    // "Essen": meal).
    if (std::any_of(entries.begin(), entries.end(), [&](const FreeDictEntry &e) { return e.headword == asked; }))
        std::erase_if(entries, [&](const FreeDictEntry &e) { return e.headword != asked; });

    // Without a grammar asked for, an English word is taken in its commonest part
    // of speech ("mouse" → Maus before "Mäuse fangen"), another language's word in
    // the one most of its articles give ("Geld": money before monetary).
    std::string wanted = partOfSpeech;
    if (wanted.empty() && from.isEnglish())
        wanted = usualPart(asked);
    // "comer", "manger": an infinitive is the verb, not the noun it also makes.
    if (wanted.empty() && asked == Text::fold(asked) && BaseForms::looksInfinitive(asked, from.code)
        && std::any_of(entries.begin(), entries.end(), [](const FreeDictEntry &e) { return e.partOfSpeech == "v"; }))
        wanted = "v";
    if (wanted.empty())
        wanted = commonestGrammar(entries);

    // A translation whose own entry in the reverse dictionary leads back to the
    // word is the common one ("cat" → "chat", not "mégère").
    const FreeDict *reverse = dictionary(to.freedict, from.freedict);
    std::string folded = Text::fold(asked);
    struct Candidate
    {
        std::string text;
        bool confirmed = false;
        bool specialized = false;
        std::string part;                   // the translation's part of speech, from its article or the reverse one
        int grammar = 1;                    // 0: the wanted grammar, 1: none given, 2: another one
        int commonness = 0;                 // of an English translation, from WordNet
        std::size_t reverseRank = SIZE_MAX; // the word's place among the reverse entry's translations
        std::size_t reverseArticles = 0;    // the reverse dictionary's articles on the translation
        int occurrences = 1;                // the word's articles that give this translation
        const FreeDictEntry *entry = nullptr;
        int usage = 3; // how common the translation is in its language (WordFrequency::tier)
    };
    std::vector<Candidate> candidates;
    const WordNet *wn = to.isEnglish() ? wordnet() : nullptr;
    const WordFrequency *usage = frequency(to.code);
    Translation result;
    std::size_t checked = 0;
    for (const FreeDictEntry &entry : entries) {
        for (std::size_t i = 0; i < entry.translations.size(); ++i) {
            const std::string text = TranslationForm::clean(entry.translations[i], asked, to.code);
            if (text.empty())
                continue;
            auto seen =
                std::find_if(candidates.begin(), candidates.end(), [&](const Candidate &c) { return c.text == text; });
            if (seen != candidates.end()) {
                // Plain in any article is plain ("Fenster" of a building and of a screen).
                ++seen->occurrences;
                seen->specialized = seen->specialized && entry.specialized[i];
                continue;
            }
            Candidate c{text,
                        false,
                        entry.specialized[i],
                        entry.grammar[i].empty() ? entry.partOfSpeech : entry.grammar[i],
                        1,
                        0,
                        SIZE_MAX,
                        0,
                        1,
                        &entry};
            if (reverse && ++checked <= 100) {
                for (const FreeDictEntry &r : reverse->lookup(text, 8)) {
                    // Untagged ("match: allumette"): the part the reverse article gives ("allumette <n>").
                    if (c.part.empty())
                        c.part = r.partOfSpeech;
                    for (std::size_t k = 0; k < r.translations.size(); ++k)
                        if (Text::fold(r.translations[k]) == folded)
                            c.confirmed = true, c.reverseRank = std::min(c.reverseRank, k);
                }
                c.reverseArticles = reverse->articles(text);
            }
            c.grammar = wanted.empty() || c.part.empty() ? 1 : c.part == wanted ? 0 : 2;
            if (wn)
                for (char pos : WordNet::parts)
                    c.commonness += wn->familiarity(WordNet::lemmaKey(text), pos);
            if (usage)
                c.usage = usage->tier(text);
            candidates.push_back(std::move(c));
        }
    }
    if (candidates.empty())
        return std::nullopt; // nothing but glosses and fragments
    // Best first, in the wanted grammar: an everyday translation that leads back to
    // the word; then the commoner word in its language ("gehen" before "weggehen");
    // then the one more of the word's articles give ("Fenster"); the
    // commoner English word ("dog" before "mine car"); one whose reverse entry names
    // the word first ("Maus": mouse, before "Messrechen": comb, mouse); one the
    // reverse dictionary has more articles on ("Hund" before "Bandhaken"); the
    // sense the dictionary illustrates with more examples.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        if (a.grammar != b.grammar)
            return a.grammar < b.grammar;
        bool aBest = a.confirmed && !a.specialized, bBest = b.confirmed && !b.specialized;
        if (aBest != bBest)
            return aBest;
        if (a.usage != b.usage)
            return a.usage < b.usage;
        if (a.occurrences != b.occurrences)
            return a.occurrences > b.occurrences;
        if (a.commonness != b.commonness)
            return a.commonness > b.commonness;
        if (a.reverseRank != b.reverseRank)
            return a.reverseRank < b.reverseRank;
        if (a.confirmed && b.confirmed && a.reverseArticles != b.reverseArticles)
            return a.reverseArticles > b.reverseArticles;
        if (a.entry->examples.size() != b.entry->examples.size())
            return a.entry->examples.size() > b.entry->examples.size();
        if (a.specialized != b.specialized)
            return !a.specialized;
        return a.confirmed && !b.confirmed;
    });
    bool anyBest = candidates.front().confirmed && !candidates.front().specialized;
    // One part of speech: the best translation's ("match": allumette, a noun, without apparier).
    const std::string &part = candidates.front().part;
    for (const Candidate &c : candidates)
        if ((!anyBest || (c.confirmed && !c.specialized)) && (part.empty() || c.part.empty() || c.part == part))
            addUnique(result.meanings, c.text);
    result.partOfSpeech = part.empty() ? wanted : part;
    if (from.isEnglish())
        result.english = asked;
    std::vector<const FreeDictEntry *> used;
    for (const Candidate &c : candidates) {
        if (std::find(used.begin(), used.end(), c.entry) != used.end())
            continue;
        used.push_back(c.entry);
        for (const auto &example : c.entry->examples)
            if (result.examples.size() < 3)
                result.examples.push_back(example);
    }
    if (result.meanings.size() > maxMeanings)
        result.meanings.resize(maxMeanings);
    // The English words of the first meaning's sense, to tell WordNet's senses apart.
    if (to.isEnglish())
        result.related.assign(result.meanings.begin() + 1, result.meanings.end());
    else if (reverse)
        for (const FreeDictEntry &r : reverse->lookup(result.meanings.front(), 8))
            for (const std::string &t : r.translations)
                if (Text::fold(t) != folded)
                    addUnique(result.related, t);
    return result;
}

std::optional<Translation> Lexicon::translate(const std::string &word, const Language &from, const Language &to,
                                              const std::string &partOfSpeech)
{
    InputForm input = InputForm::read(word, from.code);
    std::string wanted = partOfSpeech.empty() ? input.partOfSpeech : partOfSpeech;
    for (const std::string &form : input.forms)
        if (auto found = translateForm(form, from, to, wanted))
            return found;
    return std::nullopt;
}

std::optional<Translation> Lexicon::backwards(const std::string &word, const Language &from, const Language &to,
                                              const std::string &partOfSpeech)
{
    const FreeDict *dict = dictionary(to.freedict, from.freedict);
    if (!dict)
        return std::nullopt;
    std::string asked = Text::trim(word);
    auto givers = dict->givers(asked);
    if (givers.empty() && from.isEnglish())
        for (const auto &[base, pos] : englishBases(asked, partOfSpeech)) {
            givers = dict->givers(base);
            if (givers.empty())
                continue;
            asked = base;
            break;
        }
    if (givers.empty())
        return std::nullopt;
    std::string wanted = partOfSpeech.empty() && from.isEnglish() ? usualPart(asked) : lexiconTag(partOfSpeech);
    const WordFrequency *usage = frequency(to.code);
    // The wanted part of speech, the word given first, the commoner word.
    auto rank = [&](const std::pair<const FreeDictEntry *, std::size_t> &g) {
        const std::string &part = g.first->partOfSpeech;
        int grammar = wanted.empty() || part.empty() ? 1 : part == wanted ? 0 : 2;
        return std::make_tuple(grammar, std::min<std::size_t>(g.second, 2), usage ? usage->tier(g.first->headword) : 0);
    };
    std::stable_sort(givers.begin(), givers.end(), [&](const auto &a, const auto &b) { return rank(a) < rank(b); });
    Translation result;
    result.partOfSpeech = givers.front().first->partOfSpeech.empty() ? wanted : givers.front().first->partOfSpeech;
    for (const auto &g : givers) {
        // An alternative gives the word first too ("reu" gives "male dog, dog": no alternative of "hond").
        if (result.meanings.size() >= maxMeanings || std::get<0>(rank(g)) > std::get<0>(rank(givers.front()))
            || (!result.meanings.empty() && g.second > 0))
            break;
        addUnique(result.meanings, TranslationForm::clean(g.first->headword, asked, to.code));
    }
    if (result.meanings.empty())
        return std::nullopt;
    if (from.isEnglish())
        result.english = asked;
    return result;
}

std::optional<Translation> Lexicon::throughPivot(const std::string &word, const Language &from, const Language &to,
                                                 const std::string &partOfSpeech)
{
    for (const char *code : {"de", "fr"}) {
        std::optional<Language> pivot = Languages::find(code);
        if (!pivot || pivot->code == to.code || pivot->code == from.code || !dictionary(pivot->freedict, to.freedict))
            continue;
        auto first = direct(word, from, *pivot, partOfSpeech);
        if (!first)
            continue;
        std::string part = partOfSpeech.empty() ? first->partOfSpeech : partOfSpeech;
        if (auto second = direct(first->meanings.front(), *pivot, to, part)) {
            if (second->partOfSpeech.empty())
                second->partOfSpeech = first->partOfSpeech;
            second->examples.clear(); // they illustrate the pivot's word
            second->english = first->english;
            second->related = first->related;
            return second;
        }
    }
    return std::nullopt;
}

std::optional<Translation> Lexicon::translateForm(const std::string &word, const Language &from, const Language &to,
                                                  const std::string &partOfSpeech)
{
    if (Text::trim(word).empty())
        return std::nullopt;
    if (auto found = direct(word, from, to, partOfSpeech))
        return found;
    if (auto found = backwards(word, from, to, partOfSpeech))
        return found;
    const Language &english = Languages::english();
    if (from.isEnglish() && !to.isEnglish())
        return throughPivot(word, from, to, partOfSpeech);
    if (from.isEnglish() || to.isEnglish())
        return std::nullopt;
    auto viaEnglish = direct(word, from, english, partOfSpeech);
    if (!viaEnglish)
        return std::nullopt;
    // The second step keeps the word's part of speech ("Schlag", a noun: a blow, not to strike).
    std::string part = partOfSpeech.empty() ? viaEnglish->partOfSpeech : partOfSpeech;
    // The first of the two best English words that carries over, with its own
    // alternatives only: one sense ("Hund": dog → سگ, not the miner's tub as well).
    for (std::size_t i = 0; i < viaEnglish->meanings.size() && i < 2; ++i)
        if (auto second = direct(viaEnglish->meanings[i], english, to, part)) {
            if (second->partOfSpeech.empty())
                second->partOfSpeech = viaEnglish->partOfSpeech;
            second->examples.clear(); // they illustrate the English word
            second->related = viaEnglish->meanings;
            return second;
        }
    return std::nullopt;
}

} // namespace vocaby
