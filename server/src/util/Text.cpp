/*
 * UTF-8 helpers built around one strict decoder. It rejects overlong forms, surrogates, values
 * above U+10FFFF, bad continuation bytes and truncated sequences, and isValidUtf8, sequenceLength
 * and fold all rely on it. fold lower-cases through a C.UTF-8 ctype locale created once. It falls
 * back to lowering ASCII letters only when neither locale name exists, and copies malformed bytes
 * through one at a time. The other helpers work byte by byte and do not decode.
 */
#include "util/Text.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace vocaby {
namespace {

locale_t utf8Locale()
{
    // The locale is created on the first call and kept for the life of the process; it stays null
    // when neither locale name exists.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (!l)
            l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
        return l;
    }();
    return loc;
}

// Decodes one code point; returns false on malformed input.
bool decode(std::string_view s, std::size_t &i, char32_t &cp)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra;
    if (c < 0x80) {
        cp = c;
        extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F;
        extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F;
        extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07;
        extra = 3;
    } else
        return false;
    // The last continuation byte sits at i + extra and must be inside the text, so a lead byte
    // whose tail is cut off fails here.
    if (i + extra >= s.size())
        return false;
    for (int k = 1; k <= extra; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (d & 0x3F);
    }
    // These are the smallest values each length may encode. For example, C0 80 decodes to 0 with
    // one extra byte, which is below 0x80, so it is refused as overlong.
    static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    // i moves past the sequence only on success; on failure it stays at the lead byte.
    i += extra + 1;
    return true;
}

void encode(char32_t cp, std::string &out)
{
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

bool Text::isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    char32_t cp;
    while (i < text.size())
        if (!decode(text, i, cp))
            return false;
    return true;
}

std::size_t Text::sequenceLength(std::string_view text, std::size_t at)
{
    std::size_t i = at;
    char32_t cp;
    // The result is 0 both for a position at or past the end and for a malformed sequence.
    return at < text.size() && decode(text, i, cp) ? i - at : 0;
}

std::size_t Text::length(std::string_view utf8)
{
    std::size_t n = 0;
    // This counts every byte that is not a continuation byte (10xxxxxx) and does not check
    // validity. For example, "é" (C3 A9) counts as 1.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string Text::trim(std::string_view text)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t b = 0, e = text.size();
    while (b < e && isSpace(text[b]))
        ++b;
    while (e > b && isSpace(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

std::string Text::asciiLower(std::string_view text)
{
    std::string out(text);
    // Only A to Z change. Every byte of a multi-byte character is at or above 0x80 and passes
    // through unchanged.
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

std::string Text::fold(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    locale_t loc = utf8Locale();
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp;
        std::size_t start = i;
        // A malformed byte is copied as it is and decoding resumes at the very next byte, so
        // invalid input stays in the output.
        if (!decode(utf8, i, cp)) {
            out += utf8[start];
            i = start + 1;
            continue;
        }
        if (loc)
            cp = static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), loc));
        else if (cp >= 'A' && cp <= 'Z')
            cp += 32;
        encode(cp, out);
    }
    return out;
}

bool Text::looksLikeEmail(std::string_view text)
{
    if (text.empty() || text.size() > 254)
        return false;
    std::size_t at = text.find('@');
    if (at == 0 || at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos)
        return false;
    std::string_view domain = text.substr(at + 1);
    std::size_t dot = domain.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 >= domain.size())
        return false;
    // Space, control bytes, DEL and the listed punctuation are refused, while bytes at or above
    // 0x80 pass.
    for (unsigned char c : text)
        if (c <= ' ' || c == '<' || c == '>' || c == '"' || c == ',' || c == ';' || c == '\\' || c == 0x7F)
            return false;
    return true;
}

std::string Text::htmlEscape(std::string_view text)
{
    std::string out;
    // Works byte by byte, so multi-byte UTF-8 characters pass through untouched.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Text::urlEncode(std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // Every byte outside the unreserved set becomes %XX in upper-case hex: a space is %20 and
        // "é" is %C3%A9.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.' || c == '~')
            out += static_cast<char>(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

bool Text::parseUnsigned(std::string_view text, std::int64_t &out)
{
    // At most 12 digits keeps the value below 10^12, far inside int64. An empty string, a sign or
    // any non-digit fails and leaves out untouched.
    if (text.empty() || text.size() > 12)
        return false;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

} // namespace vocaby
