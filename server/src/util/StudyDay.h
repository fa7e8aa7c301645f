#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace date {
class time_zone;
}

namespace vocaby {

// A learner's study days: the local calendar of their time zone, each day starting at
// 4 a.m. (an answer at 2 a.m. still counts for the evening before). Days are numbered
// from 1970-01-01. Daylight-saving changes come from the system's time zone database.
class StudyDay
{
public:
    static constexpr int rolloverHour = 4;
    // An IANA name ("Europe/Berlin"), "UTC", or a fixed offset from UTC ("+03:30", "-0500",
    // "+09", at most 14 hours); none for anything else.
    static std::optional<StudyDay> zone(const std::string &name);
    static StudyDay utc();
    // The IANA name, "UTC", or the offset as "+HH:MM".
    const std::string &name() const { return name_; }
    // The study day of a moment (milliseconds since 1970 UTC).
    std::int64_t dayOf(std::int64_t unixMillis) const;
    // YYYY-MM-DD of a day number.
    static std::string label(std::int64_t day);

private:
    const date::time_zone *zone_ = nullptr; // none: a fixed offset
    std::int64_t offsetSeconds_ = 0;
    std::string name_ = "UTC";
};

} // namespace vocaby
