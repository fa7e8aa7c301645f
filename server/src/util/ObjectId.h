#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vocaby {

// MongoDB-style 12-byte identifiers written as 24 lower-case hex digits:
// 4 bytes creation time (seconds, big-endian), 5 bytes per process, 3 bytes counter.
class ObjectId
{
public:
    static std::string generate();
    static std::string generateAt(std::uint32_t seconds);
    static bool isValid(std::string_view text);
    // Creation time in seconds; 0 when the text is not an identifier.
    static std::uint32_t timestamp(std::string_view text);
};

} // namespace vocaby
