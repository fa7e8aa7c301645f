#pragma once
#include "lexicon/Cedict.h"
#include "lexicon/CoreLexicon.h"
#include "lexicon/FreeDict.h"
#include "lexicon/Languages.h"
#include "lexicon/TopicLists.h"
#include "lexicon/Translation.h"
#include "lexicon/WordFrequency.h"
#include "lexicon/WordNet.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vocaby {

// The linguistic data: WordNet 3.0 and the FreeDict dictionaries that the
// distribution installs, and the core lexicons the project ships for languages
// without a dictionary (English to Persian). Each database is opened at its
// first use and kept for the run; a missing one is looked for again only after
// a restart.
class Lexicon
{
public:
    struct Paths
    {
        std::string wordnet = "/usr/share/wordnet";
        std::string freedict = "/usr/share/dictd";
        std::string lexicons; // the folder of the core lexicons (en-fa.tsv, ...); none when empty
        // VOCABY_WORDNET_DIR and VOCABY_FREEDICT_DIR override the distribution's
        // folders, VOCABY_LEXICON_DIR the core lexicons' folder, which is otherwise
        // share/vocaby/lexicon beside the program's bin folder when installed, else
        // the source tree's server/data/lexicon.
        static Paths fromEnvironment();
    };
    explicit Lexicon(Paths paths)
        : paths_(std::move(paths))
    {}

    const WordNet *wordnet();
    // The dictionary from one language to another (FreeDict codes), or none.
    const FreeDict *dictionary(const std::string &from, const std::string &to);
    // The core lexicon between English and a language (catalogue code), or none.
    const CoreLexicon *core(const std::string &languageCode);
    // The Chinese–English dictionary CC-CEDICT, or none.
    const Cedict *cedict();
    // How common the words of a language (catalogue code) are, or none when the
    // project ships no word list for it.
    const WordFrequency *frequency(const std::string &languageCode);
    // The project's lists of everyday topics, or none.
    const TopicLists *topics();
    // Whether a word can be carried from one language to the other at all.
    bool canTranslate(const Language &from, const Language &to);
    // Translations of a word or phrase, directly or through English (keeping the
    // part of speech); none when no dictionary knows it. The word is read as a
    // learner types it ("to sleep", "der Hund": see InputForm). With
    // `partOfSpeech` ("n", "v", ...), translations of entries of that grammar come
    // first ("refuse" as a noun: "Abfall").
    std::optional<Translation> translate(const std::string &word, const Language &from, const Language &to,
                                         const std::string &partOfSpeech = "");
    // The part of speech and sense of an English word that a translation into
    // another language gives ("kind" as مهربان: the adjective), from the core
    // lexicon of that language; none when it does not list the pair.
    std::optional<Translation> senseOf(const std::string &english, const std::string &meaning, const Language &to);
    // The part of speech an English word is most often used in ("n", "v", "adj",
    // "adv"), or empty for a word neither the core lexicons nor WordNet know.
    std::string usualPart(const std::string &english);
    // How common an English word is: the frequency band of the core lexicons'
    // headwords (1 = the commonest), 0 for a word they do not list.
    int band(const std::string &english);

private:
    std::optional<Translation> translateForm(const std::string &word, const Language &from, const Language &to,
                                             const std::string &partOfSpeech);
    std::optional<Translation> direct(const std::string &word, const Language &from, const Language &to,
                                      const std::string &partOfSpeech);
    std::optional<Translation> fromDictionary(const FreeDict &source, const std::string &word, const Language &from,
                                              const Language &to, const std::string &partOfSpeech);
    // Through the dictionary of the other direction, read backwards: the words
    // whose articles give the word ("dog" from Dutch–English "hond: dog").
    std::optional<Translation> backwards(const std::string &word, const Language &from, const Language &to,
                                         const std::string &partOfSpeech);
    // Through a third language with a dictionary into the target (English →
    // German → Russian), for a language English reaches only by a small dictionary.
    std::optional<Translation> throughPivot(const std::string &word, const Language &from, const Language &to,
                                            const std::string &partOfSpeech);
    std::optional<Translation> fromEnglish(const CoreLexicon &core, const std::string &word,
                                           const std::string &partOfSpeech);
    std::optional<Translation> intoEnglish(const CoreLexicon &core, const std::string &word,
                                           const std::string &partOfSpeech);
    // The core lexicon's lines of an English word, else of its first base form
    // listed; an empty `partOfSpeech` becomes that form's part ("went": go, "v").
    std::vector<const CoreEntry *> listed(const CoreLexicon &lexicon, const std::string &word,
                                          std::string &partOfSpeech);
    // Base forms of an English word with their parts of speech ("went": go, v),
    // in the part of speech asked for only, else in every part.
    std::vector<std::pair<std::string, char>> englishBases(const std::string &word, const std::string &partOfSpeech);

    // Whether the project's own data (a core lexicon, CC-CEDICT) carries words
    // between English and the language.
    bool reachesEnglish(const Language &language);

    Paths paths_;
    std::once_flag wordnetOnce_;
    std::unique_ptr<WordNet> wordnet_;
    std::mutex dictionariesMutex_;
    std::map<std::string, std::unique_ptr<FreeDict>> dictionaries_; // "eng-fra" → loaded or null
    std::mutex coresMutex_;
    std::map<std::string, std::unique_ptr<CoreLexicon>> cores_; // "fa" → loaded or null
    std::once_flag topicsOnce_;
    std::unique_ptr<TopicLists> topics_;
    std::once_flag cedictOnce_;
    std::unique_ptr<Cedict> cedict_;
    std::mutex frequenciesMutex_;
    std::map<std::string, std::unique_ptr<WordFrequency>> frequencies_; // "de" → loaded or null
};

} // namespace vocaby
