#pragma once
#include "lexicon/WordNet.h"

#include <string>
#include <vector>

namespace vocaby {

// Concrete English words for a topic ("fruit", "kitchen", "animals") from
// WordNet: the kinds of the topic's senses (however deep), their parts and
// members, and the things whose definitions name the topic; the most familiar
// words first.
class Topics {
public:
    // At most `limit` words, none of them the topic itself; empty when WordNet
    // does not know the topic as a noun.
    static std::vector<std::string> expand(const WordNet &wordnet, const std::string &topic, std::size_t limit);
};

} // namespace vocaby
