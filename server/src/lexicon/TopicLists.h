#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vocaby {

// The project's lists of everyday topics (server/data/lexicon/topics.tsv): the
// names a learner types for a topic ("fruit", "fruits") and the common English
// words a course teaches for it, commonest first.
class TopicLists
{
public:
    // None when the file cannot be read or lists no topic.
    static std::optional<TopicLists> open(const std::string &path);
    static TopicLists parse(std::string_view text);

    // The words of the topic a name stands for ("Fruits", "the weather"), or none.
    const std::vector<std::string> *words(std::string_view name) const;
    std::size_t size() const { return lists_.size(); }

private:
    std::vector<std::vector<std::string>> lists_;
    std::unordered_map<std::string, std::size_t> byName_;
};

} // namespace vocaby
