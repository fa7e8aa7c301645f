#pragma once
#include "lexicon/Dictzip.h"

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

namespace vocaby {

// One article of a FreeDict bilingual dictionary, read from its dictd text.
struct FreeDictEntry
{
    std::string headword;
    std::string partOfSpeech;                                  // "n", "v", "adj", ... or empty
    std::vector<std::string> translations;                     // in the dictionary's order
    std::vector<std::pair<std::string, std::string>> examples; // (source sentence, its translation)
    // Per translation: labelled with a field or register ([techn.], [ugs.]) other than everyday ones.
    std::vector<bool> specialized;
    // Per translation: its own grammar ("n" for a gendered noun, "v", "adj", "adv"), or empty.
    std::vector<std::string> grammar;
};

// A FreeDict dictionary in dictd form: NAME.index (sorted by the dictionary's own
// collation, so we sort ours) and NAME.dict.dz or NAME.dict.
class FreeDict
{
public:
    // Loads the index; none when either file is missing.
    static std::optional<FreeDict> open(const std::string &basePath);
    // The articles whose headword equals `word` ignoring case (at most `max`).
    std::vector<FreeDictEntry> lookup(const std::string &word, std::size_t max = 40) const;
    // How many articles the headword has: the dictionary says more of common words.
    std::size_t articles(const std::string &word) const;
    std::size_t headwords() const { return index_.size(); }
    // The headwords whose articles give `translation` (ignoring case), each with
    // the translation's place among the article's (0 = given first), best first.
    // Read from an index of every article built at the first call; none for a
    // dictionary of more than `reversibleHeadwords`.
    std::vector<std::pair<const FreeDictEntry *, std::size_t>> givers(const std::string &translation) const;
    static constexpr std::size_t reversibleHeadwords = 100000;
    // Reads one article's text; public for tests of the text format.
    static FreeDictEntry parseArticle(const std::string &text);

private:
    struct IndexEntry
    {
        std::string key; // folded headword
        std::uint64_t offset;
        std::uint64_t length;
        bool operator<(const IndexEntry &o) const { return key < o.key; }
    };
    using Index = std::vector<IndexEntry>;
    struct Reversed
    {
        std::once_flag built;
        std::vector<FreeDictEntry> articles;
        std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> byTranslation;
    };
    FreeDict(Dictzip data, Index index)
        : data_(std::move(data))
        , index_(std::move(index))
        , reversed_(std::make_shared<Reversed>())
    {}
    // The index entries of a headword (none for an empty word).
    std::pair<Index::const_iterator, Index::const_iterator> articlesOf(const std::string &word) const;
    Dictzip data_;
    Index index_;
    std::shared_ptr<Reversed> reversed_; // built by givers()
};

} // namespace vocaby
