#include "lexicon/TranslationForm.h"

#include "util/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace vocaby {
namespace {

bool isRoman(std::string_view token)
{
    return !token.empty() && token.back() == '.'
        && std::all_of(token.begin(), token.end() - 1, [](char c) { return c == 'I' || c == 'V' || c == 'X'; })
        && token.size() > 1;
}

bool isNumber(std::string_view token)
{
    return token.size() > 1 && token.back() == '.' && std::all_of(token.begin(), token.end() - 1, [](char c) {
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

// "I.   1.  jabłko" → "jabłko".
std::string withoutSenseMarks(const std::string &text)
{
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        std::size_t end = text.find(' ', at);
        std::string_view token =
            std::string_view(text).substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (end == std::string::npos || !(isRoman(token) || isNumber(token)))
            break;
        at = end;
    }
    return text.substr(at);
}

// Arabic vowel marks (U+064B–U+065F), the superscript alef (U+0670) and tatweel (U+0640) go.
std::string withoutArabicMarks(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if ((b == 0xD9 && ((next >= 0x8B && next <= 0x9F) || next == 0x80)) || (b == 0xD9 && next == 0xB0)) {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

bool hasAsciiLetter(const std::string &text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

bool hasDigit(const std::string &text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::size_t words(const std::string &text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1;
}

} // namespace

bool TranslationForm::nonLatin(const std::string &languageCode)
{
    static const std::array<std::string_view, 41> codes = {
        "am", "ar", "be", "bg", "bn", "el", "fa", "gu", "he", "hi", "hy", "ja", "ka", "kk",
        "km", "kn", "ko", "ky", "lo", "mk", "ml", "mn", "mr", "my", "ne", "or", "pa", "ps",
        "ru", "sd", "si", "ta", "te", "tg", "th", "tt", "ug", "uk", "ur", "yi", "zh"};
    return std::find(codes.begin(), codes.end(), languageCode) != codes.end();
}

std::string TranslationForm::clean(const std::string &text, const std::string &asked, const std::string &languageCode)
{
    std::string out = withoutSenseMarks(Text::trim(text));
    // An entry run on in one line: "ay. a month of Sundays çok uzun zaman." keeps "ay".
    if (std::size_t stop = out.find(". "); stop != std::string::npos)
        out = out.substr(0, stop);
    if (!out.empty() && out.back() == '.')
        out.pop_back();
    std::replace(out.begin(), out.end(), '~', ' '); // "रसोई~घर"
    // The Dutch "ĳ" ligature some entries carry is written as two letters.
    for (std::size_t at = out.find("\u0133"); at != std::string::npos; at = out.find("\u0133", at))
        out.replace(at, 2, "ij");
    if (languageCode == "ru" || languageCode == "uk" || languageCode == "be" || languageCode == "bg")
        for (const char *stress : {"\u0301", "\u0300"}) // "поспа́ть": stress marks are a dictionary's, not the spelling
            for (std::size_t at = out.find(stress); at != std::string::npos; at = out.find(stress, at))
                out.erase(at, 2);
    if (languageCode == "ar") {
        out = withoutArabicMarks(out);
        // The dictionary form, without the article: "الكلب" → "كلب" (a word of two letters or more stays).
        if (out.rfind("\u0627\u0644", 0) == 0 && Text::length(out) >= 4 && out.find(' ') == std::string::npos)
            out = out.substr(4);
    }
    out = Text::trim(out);
    while (out.find("  ") != std::string::npos)
        out.erase(out.find("  "), 1);
    if (out.empty() || hasDigit(out) || out.find(" - ") != std::string::npos
        || out.find_first_of(":()[]{}<>") != std::string::npos) // a fragment: "-children) bebek"
        return "";
    // An English gloss among the translations of a language in another script.
    if (nonLatin(languageCode) && hasAsciiLetter(out))
        return "";
    // A phrase with the asked word in it is the source entry's, not a translation
    // ("the apple of someone's eye").
    std::string folded = " " + Text::fold(out) + " ", word = " " + Text::fold(Text::trim(asked)) + " ";
    if (words(out) > 1 && word.size() > 2 && folded.find(word) != std::string::npos)
        return "";
    return out;
}

} // namespace vocaby
