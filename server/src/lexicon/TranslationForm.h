#pragma once
#include <string>

namespace vocaby {

// A dictionary's translation as a learner's meaning field shows it: the
// dictionary form in the language's own script, without what the data carries
// around it (sense numbers, "~" for a space, an English gloss, the Arabic
// article and vowel marks).
class TranslationForm
{
public:
    // The translation of `asked` into the language (catalogue code) as a meaning,
    // or empty when the text is no translation: an English phrase or gloss, a
    // fragment of the entry, a text with digits.
    static std::string clean(const std::string &text, const std::string &asked, const std::string &languageCode);
    // Whether the language is written in another script than Latin letters.
    static bool nonLatin(const std::string &languageCode);
};

} // namespace vocaby
