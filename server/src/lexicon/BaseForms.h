#pragma once
#include <string>
#include <vector>

namespace vocaby {

// Dictionary forms an inflected word of a Romance language may come from, for
// dictionaries that list only those ("perros": perro; "mangeons": manger;
// "comiendo": comer, comir): guesses by ending, to be looked up in turn.
class BaseForms
{
public:
    // The guesses for a word of French, Spanish, Italian or Portuguese, likeliest
    // first; none for another language or a word without such an ending.
    static std::vector<std::string> of(const std::string &word, const std::string &languageCode);
    // Whether a word has the ending of an infinitive in its language ("comer",
    // "manger", "mangiare"): read as a verb when its dictionary has the verb.
    static bool looksInfinitive(const std::string &word, const std::string &languageCode);
};

} // namespace vocaby
