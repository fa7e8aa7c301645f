#pragma once
#include "lexicon/WordNet.h"

#include <optional>
#include <string>
#include <vector>

namespace vocaby {

// One WordNet sense of an English word.
struct Sense
{
    std::string lemma; // index form: "ice_cream"
    Synset synset;
};

// Which WordNet sense of an English word an answer is about, so that its word
// type, example and synonyms belong to the meaning given.
class Senses
{
public:
    // The sense people meet most in any part of speech, by the tagged corpus
    // counts of the word's lemmas; none when WordNet does not know the word.
    static std::optional<Sense> commonest(const WordNet &wordnet, const std::string &word);
    // The first sense of the word in a part of speech ('n', 'v', 'a', 'r').
    static std::optional<Sense> first(const WordNet &wordnet, const std::string &word, char pos);
    // The sense a translation means, in its part of speech: the one whose words,
    // definition or broader terms name one of `related` (other English words for
    // the same translation: "contest" picks "match" the game, not the matchstick)
    // unless the corpus met the first sense over five times as often; otherwise the
    // first sense when it is the only one or the corpus met it at least twice as
    // often as the next ("run": to move fast, not to manage); none when that is
    // unsure ("time": an occasion or the dimension?).
    static std::optional<Sense> meant(const WordNet &wordnet, const std::string &word, char pos,
                                      const std::vector<std::string> &related);
    // The sense's other words in plain lower case (no names, formulas or slang
    // spellings), at most `max`.
    static std::vector<std::string> synonyms(const Sense &sense, std::size_t max = 6);
    // WordNet's letter for a dictionary's part of speech ("n", "v", "adj", "adv"), or 0.
    static char wordNetPart(const std::string &tag);
};

} // namespace vocaby
