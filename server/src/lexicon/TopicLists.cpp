#include "lexicon/TopicLists.h"

#include "util/Files.h"
#include "util/Text.h"

namespace vocaby {
namespace {

// The items of a comma-separated field, trimmed and in lower case.
std::vector<std::string> items(std::string_view field)
{
    std::vector<std::string> out;
    while (!field.empty()) {
        std::size_t comma = field.find(',');
        std::string item = Text::fold(Text::trim(field.substr(0, comma)));
        if (!item.empty())
            out.push_back(std::move(item));
        field.remove_prefix(comma == std::string_view::npos ? field.size() : comma + 1);
    }
    return out;
}

// A name as a learner types it: "The Weather " is "weather".
std::string nameKey(std::string_view name)
{
    std::string key = Text::fold(Text::trim(name));
    for (std::string_view article : {"the ", "a ", "an "})
        if (key.compare(0, article.size(), article) == 0)
            key = Text::trim(key.substr(article.size()));
    return key;
}

} // namespace

std::optional<TopicLists> TopicLists::open(const std::string &path)
{
    return Files::parsed<TopicLists>(path);
}

TopicLists TopicLists::parse(std::string_view text)
{
    TopicLists lists;
    Files::eachLine(text, [&](std::string_view line) {
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return;
        std::vector<std::string> names = items(line.substr(0, tab)), words = items(line.substr(tab + 1));
        if (names.empty() || words.empty())
            return;
        for (const std::string &name : names)
            lists.byName_.emplace(nameKey(name), lists.lists_.size());
        lists.lists_.push_back(std::move(words));
    });
    return lists;
}

const std::vector<std::string> *TopicLists::words(std::string_view name) const
{
    auto it = byName_.find(nameKey(name));
    return it == byName_.end() ? nullptr : &lists_[it->second];
}

} // namespace vocaby
