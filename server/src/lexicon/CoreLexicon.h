#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vocaby {

// One line of a core lexicon: an English headword in one part of speech.
struct CoreEntry
{
    std::string headword;                  // "light"
    std::string partOfSpeech;              // "n", "v", "adj", "adv", "prep", ... (FreeDict's tags)
    std::vector<std::string> translations; // the everyday one first, then alternatives of the same sense
    int band = 0;                          // frequency band of the headword, 1 = the commonest
};

// A word list the project writes for a language the distribution has no
// dictionary for (server/data/lexicon/en-XX.tsv, described in its README):
// English headwords by part of speech with their translations, looked up both ways.
class CoreLexicon
{
public:
    // None when the file cannot be read or holds no entry.
    static std::optional<CoreLexicon> open(const std::string &path);
    static CoreLexicon parse(std::string_view text);

    // The lines of an English headword, its commonest part of speech first.
    std::vector<const CoreEntry *> entries(const std::string &english) const;
    // The lines that translate into `word`: those that give it first come before
    // those that give it as an alternative, the commoner headwords first.
    std::vector<const CoreEntry *> sources(const std::string &word) const;
    // The other headwords of the entry's part of speech whose first translation is
    // the entry's too ("contest" and "race" for "match" as مسابقه).
    std::vector<std::string> related(const CoreEntry &entry) const;
    // The band of an English headword (1 = the commonest), 0 when it is not listed.
    int band(const std::string &english) const;
    std::size_t size() const { return entries_.size(); }

    // The form words are compared in: trimmed and in lower case; Arabic script
    // without vowel marks, tatweel, spaces or ZWNJ and with the Persian ی and ک
    // for the Arabic ي and ك, so "کتاب ها", "کتاب‌ها" and "كتابها" are one word;
    // letters of Indian scripts (Devanagari, Bengali, Gurmukhi) with their nukta apart.
    static std::string key(std::string_view text);

private:
    std::vector<CoreEntry> entries_;
    std::unordered_map<std::string, std::vector<std::size_t>> byHeadword_;
    std::unordered_map<std::string, std::vector<std::size_t>> byTranslation_;
};

} // namespace vocaby
