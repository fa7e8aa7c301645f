#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vocaby {

// How common the words of one language are in everyday speech: a list of its
// commonest words, commonest first (server/data/lexicon/frequency/XX.txt, from
// film and television subtitles), read into ranks.
class WordFrequency
{
public:
    // None when the file cannot be read or lists no word.
    static std::optional<WordFrequency> open(const std::string &path);
    static WordFrequency parse(std::string_view text);

    // The word's place in the list (1 = the commonest), ignoring case; 0 when it
    // is not listed. A phrase ranks as its rarest word ("salle de bain"), and is
    // unlisted when one of its words is.
    int rank(std::string_view word) const;
    // A coarse class of commonness for ranking candidates: 0 for the 1,000
    // commonest words, 1 to the 3,000th, 2 to the 10,000th, 3 for the rest.
    int tier(std::string_view word) const;
    std::size_t size() const { return ranks_.size(); }

private:
    std::unordered_map<std::string, int> ranks_;
};

} // namespace vocaby
