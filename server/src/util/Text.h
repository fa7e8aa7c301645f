#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vocaby {

// Text helpers that work on UTF-8.
class Text
{
public:
    static bool isValidUtf8(std::string_view text);
    // The length of the well-formed UTF-8 sequence at `at`, or 0 where it is malformed.
    static std::size_t sequenceLength(std::string_view text, std::size_t at);
    static std::size_t length(std::string_view utf8); // code points
    static std::string trim(std::string_view text);
    static std::string asciiLower(std::string_view text);
    // Lower case for every script the C library knows (used for searching).
    static std::string fold(std::string_view utf8);
    static bool looksLikeEmail(std::string_view text);
    static std::string htmlEscape(std::string_view text);
    static std::string urlEncode(std::string_view text);
    static bool parseUnsigned(std::string_view text, std::int64_t &out);
};

} // namespace vocaby
