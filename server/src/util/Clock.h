#pragma once
#include <cstdint>
#include <string>

namespace vocaby {

class Clock
{
public:
    static std::int64_t nowSeconds();
    static std::int64_t nowMillis();
    // Tests only (the hidden --test-clock option): from now on "now" is read from `file` at
    // every call: a moment "YYYY-MM-DDTHH:MM:SSZ" that stands still, or "+SECONDS" /
    // "-SECONDS" added to the real time. An unreadable file gives the real time.
    static void useTestClock(const std::string &file);
    // Whether `text` is one of those forms.
    static bool isTestClockText(const std::string &text);
    // The calendar day (server's local time zone) of a moment, as YYYY-MM-DD.
    static std::string dayLabel(std::int64_t seconds);
    // A moment in UTC, ISO 8601 with milliseconds: "2026-12-15T10:07:47.123Z".
    static std::string isoUtc(std::int64_t millis);
    // RFC 5322 date for mail headers.
    static std::string mailDate(std::int64_t seconds);
};

} // namespace vocaby
