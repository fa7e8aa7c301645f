#pragma once
#include "lexicon/Lexicon.h"
#include "util/Json.h"

#include <optional>
#include <string>

namespace vocaby {

// The English dictionary service: entries in the public dictionary's reply form
// from WordNet, with espeak-ng's IPA and an address of a spoken WAV.
class DictionaryService
{
public:
    explicit DictionaryService(Lexicon &lexicon)
        : lexicon_(lexicon)
    {}
    // The entries of a word ([{"word", "phonetic", "phonetics", "meanings", ...}]),
    // or none when WordNet does not know it. `audioBase` + the encoded word + ".wav"
    // is the address of its sound.
    std::optional<Json> entries(const std::string &word, const std::string &audioBase);
    // The spoken word as a WAV file, or empty.
    std::string audio(const std::string &word);

private:
    Lexicon &lexicon_;
};

} // namespace vocaby
