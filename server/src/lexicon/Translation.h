#pragma once
#include <string>
#include <utility>
#include <vector>

namespace vocaby {

// What the dictionaries say about a word in another language.
struct Translation
{
    std::vector<std::string> meanings; // best first; confirmed by the reverse dictionary when it could be
    std::vector<std::pair<std::string, std::string>> examples;
    std::string partOfSpeech; // the dictionary's grammar tag ("n", "v", ...), or empty
    // Other English words with the meaning's sense ("contest" for "match" as
    // مسابقه); they tell WordNet's senses apart.
    std::vector<std::string> related;
    // The English dictionary form translated when another form was asked ("saw": see).
    std::string english;
};

} // namespace vocaby
