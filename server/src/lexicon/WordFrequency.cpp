#include "lexicon/WordFrequency.h"

#include "util/Files.h"
#include "util/Text.h"

#include <algorithm>

namespace vocaby {

std::optional<WordFrequency> WordFrequency::open(const std::string &path)
{
    return Files::parsed<WordFrequency>(path);
}

WordFrequency WordFrequency::parse(std::string_view text)
{
    WordFrequency list;
    int next = 0;
    Files::eachLine(text, [&](std::string_view line) {
        std::string word = Text::fold(Text::trim(line));
        if (!word.empty())
            list.ranks_.emplace(std::move(word), ++next);
    });
    return list;
}

int WordFrequency::rank(std::string_view word) const
{
    std::string folded = Text::fold(Text::trim(word));
    int rarest = 0;
    std::size_t start = 0;
    while (start < folded.size()) {
        std::size_t space = folded.find(' ', start);
        std::size_t end = space == std::string::npos ? folded.size() : space;
        if (end > start) {
            auto it = ranks_.find(folded.substr(start, end - start));
            if (it == ranks_.end())
                return 0;
            rarest = std::max(rarest, it->second);
        }
        start = end + 1;
    }
    return rarest;
}

int WordFrequency::tier(std::string_view word) const
{
    int at = rank(word);
    if (at == 0)
        return 3;
    return at <= 1000 ? 0 : at <= 3000 ? 1 : 2;
}

} // namespace vocaby
