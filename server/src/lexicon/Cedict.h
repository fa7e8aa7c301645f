#pragma once
#include "lexicon/Translation.h"
#include "lexicon/WordFrequency.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vocaby {

// One reading of a Chinese word in CC-CEDICT.
struct CedictEntry
{
    std::string simplified; // 看
    std::string pinyin;     // kan4
    // Its senses in the dictionary's order, each with its English alternatives
    // ("to see", "to look at").
    std::vector<std::vector<std::string>> senses;
};

// The Chinese–English dictionary CC-CEDICT (server/data/lexicon/zh-en.cedict.tsv,
// written by scripts/lexicon-data), read both ways: Chinese words to their
// English senses, and English words to the Chinese words that give them.
class Cedict
{
public:
    // None when the file cannot be read or holds no entry.
    static std::optional<Cedict> open(const std::string &path);
    static Cedict parse(std::string_view text);

    // A Chinese word's readings, the one with the most senses first.
    std::vector<const CedictEntry *> lookup(std::string_view chinese) const;
    // The Chinese for an English word: the words whose commonest senses give it,
    // in the part of speech asked for ("v" keeps the glosses "to ..."), the
    // everyday word first by `usage` (how common each Chinese word is), with at
    // most one alternative of the same sense. None when no gloss gives the word.
    std::optional<Translation> fromEnglish(std::string_view english, const std::string &partOfSpeech,
                                           const WordFrequency *usage) const;
    // The English for a Chinese word: its main reading's first sense.
    std::optional<Translation> intoEnglish(std::string_view chinese) const;
    std::size_t size() const { return entries_.size(); }

private:
    struct Gloss
    {
        std::size_t entry;
        std::size_t sense;
        std::size_t alternative;
        bool verb; // "to eat"
    };
    std::vector<CedictEntry> entries_;
    std::unordered_map<std::string, std::vector<std::size_t>> byChinese_;
    std::unordered_map<std::string, std::vector<Gloss>> byEnglish_;
};

} // namespace vocaby
