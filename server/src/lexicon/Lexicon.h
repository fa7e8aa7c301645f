#pragma once
#include "lexicon/FreeDict.h"
#include "lexicon/Languages.h"
#include "lexicon/WordNet.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vocaby {

// What the dictionaries say about a word in another language.
struct Translation {
    std::vector<std::string> meanings; // best first; confirmed by the reverse dictionary when it could be
    std::vector<std::pair<std::string, std::string>> examples;
    std::string partOfSpeech; // the dictionary's grammar tag ("n", "v", ...), or empty
};

// The installed linguistic data: WordNet 3.0 and the FreeDict dictionaries.
// Each database is opened at its first use and kept for the run; a missing
// one is looked for again only after a restart.
class Lexicon {
public:
    struct Paths {
        std::string wordnet = "/usr/share/wordnet";
        std::string freedict = "/usr/share/dictd";
        // VOCABY_WORDNET_DIR and VOCABY_FREEDICT_DIR override the distribution's folders.
        static Paths fromEnvironment();
    };
    explicit Lexicon(Paths paths) : paths_(std::move(paths)) {}

    const WordNet *wordnet();
    // The dictionary from one language to another (FreeDict codes), or none.
    const FreeDict *dictionary(const std::string &from, const std::string &to);
    // Whether a word can be carried from one language to the other at all.
    bool canTranslate(const Language &from, const Language &to);
    // Translations of a word or phrase, directly or through English; none when
    // no dictionary knows it. With `partOfSpeech` ("n", "v", ...), translations of
    // entries of that grammar come first ("refuse" as a noun: "Abfall").
    std::optional<Translation> translate(const std::string &word, const Language &from, const Language &to,
                                         const std::string &partOfSpeech = "");

private:
    std::optional<Translation> direct(const std::string &word, const Language &from, const Language &to,
                                      const std::string &partOfSpeech);

    Paths paths_;
    std::once_flag wordnetOnce_;
    std::unique_ptr<WordNet> wordnet_;
    std::mutex dictionariesMutex_;
    std::map<std::string, std::unique_ptr<FreeDict>> dictionaries_; // "eng-fra" → loaded or null
};

} // namespace vocaby
