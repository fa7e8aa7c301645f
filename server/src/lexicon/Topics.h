#pragma once
#include "lexicon/WordNet.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vocaby {

// Concrete English words for a topic ("fruit", "kitchen", "animals") from
// WordNet: the kinds of the topic's senses (however deep), their parts and
// members, and the things whose definitions name the topic; the most familiar
// words first.
class Topics
{
public:
    // How common a word is: a frequency band, 1 for the commonest words, 0 for
    // a word the list does not have.
    using Bands = std::function<int(const std::string &)>;
    // At most `limit` words, none of them the topic itself; empty when WordNet
    // does not know the topic as a noun. With `bands`, the commoner words come
    // first among those equally close to the topic.
    static std::vector<std::string> expand(const WordNet &wordnet, const std::string &topic, std::size_t limit,
                                           const Bands &bands = {});
    // A word of a topic with the senses (synset offsets, nouns) it was reached by.
    struct Word
    {
        std::string text;
        std::vector<std::uint32_t> senses;
        bool listed = false; // from the project's topic lists, in its everyday sense
    };
    // The same words with their senses.
    static std::vector<Word> expandSenses(const WordNet &wordnet, const std::string &topic, std::size_t limit,
                                          const Bands &bands = {});
};

} // namespace vocaby
