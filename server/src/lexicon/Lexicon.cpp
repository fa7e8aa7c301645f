#include "lexicon/Lexicon.h"

#include "util/Log.h"
#include "util/Text.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace vocaby {
namespace {

std::size_t maxMeanings = 3;

void addUnique(std::vector<std::string> &list, const std::string &value) {
    if (!value.empty() && std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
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

std::optional<Translation> Lexicon::direct(const std::string &word, const Language &from, const Language &to) {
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

    // A translation whose own entry in the reverse dictionary leads back to the
    // word is the common one ("cat" → "chat", not "mégère").
    const FreeDict *reverse = dictionary(to.freedict, from.freedict);
    std::string folded = Text::fold(asked);
    std::vector<std::string> confirmed, others;
    Translation result;
    std::size_t checked = 0;
    for (const FreeDictEntry &entry : entries) {
        if (result.partOfSpeech.empty()) result.partOfSpeech = entry.partOfSpeech;
        for (const auto &example : entry.examples)
            if (result.examples.size() < 3) result.examples.push_back(example);
        for (const std::string &candidate : entry.translations) {
            bool back = false;
            if (reverse && ++checked <= 40)
                for (const FreeDictEntry &r : reverse->lookup(candidate, 8))
                    for (const std::string &t : r.translations)
                        if (Text::fold(t) == folded) back = true;
            addUnique(back ? confirmed : others, candidate);
        }
    }
    if (to.isEnglish())
        if (const WordNet *wn = wordnet()) {
            // English translations that people meet often first ("dog" before "mine car").
            auto commonness = [wn](const std::string &text) {
                int count = 0;
                for (char pos : WordNet::parts) count += wn->familiarity(WordNet::lemmaKey(text), pos);
                return count;
            };
            for (auto *list : {&confirmed, &others})
                std::stable_sort(list->begin(), list->end(), [&](const std::string &a, const std::string &b) {
                    return commonness(a) > commonness(b);
                });
        }
    for (const std::string &c : confirmed) addUnique(result.meanings, c);
    if (confirmed.empty())
        for (const std::string &c : others) addUnique(result.meanings, c);
    if (result.meanings.size() > maxMeanings) result.meanings.resize(maxMeanings);
    return result;
}

std::optional<Translation> Lexicon::translate(const std::string &word, const Language &from, const Language &to) {
    if (Text::trim(word).empty()) return std::nullopt;
    if (auto found = direct(word, from, to)) return found;
    const Language &english = Languages::english();
    if (from.isEnglish() || to.isEnglish()) return std::nullopt;
    auto viaEnglish = direct(word, from, english);
    if (!viaEnglish) return std::nullopt;
    Translation result;
    for (std::size_t i = 0; i < viaEnglish->meanings.size() && i < 2; ++i)
        if (auto second = direct(viaEnglish->meanings[i], english, to)) {
            if (result.partOfSpeech.empty()) result.partOfSpeech = second->partOfSpeech;
            for (const std::string &m : second->meanings) addUnique(result.meanings, m);
        }
    if (result.meanings.empty()) return std::nullopt;
    if (result.meanings.size() > maxMeanings) result.meanings.resize(maxMeanings);
    if (result.partOfSpeech.empty()) result.partOfSpeech = viaEnglish->partOfSpeech;
    return result;
}

} // namespace vocaby
