#pragma once
#include <cstdint>
#include <string>

namespace vocaby {

class Clock {
public:
    static std::int64_t nowSeconds();
    static std::int64_t nowMillis();
    // The calendar day (server's local time zone) of a moment, as YYYY-MM-DD.
    static std::string dayLabel(std::int64_t seconds);
    // A moment in UTC, ISO 8601 with milliseconds: "2026-12-15T10:07:47.123Z".
    static std::string isoUtc(std::int64_t millis);
    // RFC 5322 date for mail headers.
    static std::string mailDate(std::int64_t seconds);
};

} // namespace vocaby
