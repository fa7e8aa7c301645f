#pragma once
#include <string>
#include <vector>

namespace vocaby {

// A word as a learner types it, read for looking up: "to sleep" is the verb
// "sleep", "the house", "der Hund", "l'eau" are nouns; quotes and end marks
// around the word are dropped and spaces collapsed.
class InputForm
{
public:
    // `languageCode` is the catalogue code of the word's language ("en", "de", ...).
    static InputForm read(const std::string &typed, const std::string &languageCode);

    // What to look up, the likeliest first: the word without its marker, then the
    // cleaned text itself, then (Persian) its singular. Empty for an empty text.
    std::vector<std::string> forms;
    // "n" after an article, "v" after English "to" or a French reflexive pronoun;
    // otherwise empty.
    std::string partOfSpeech;
};

} // namespace vocaby
