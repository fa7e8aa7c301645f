#pragma once
#include "util/Json.h"

#include <cstdint>
#include <map>
#include <string>

namespace vocaby {

// What a learner's answers add up to over their study days: answers per day (the
// calendar of a year), the streaks of days with answers, and the true retention of the
// last days (the share of due reviews answered "I know").
struct StudyHistory
{
    static constexpr std::int64_t calendarDays = 365;
    static constexpr std::int64_t retentionDays = 30;
    struct Day
    {
        std::int64_t answers = 0;
        std::int64_t passed = 0;
    };

    std::int64_t today = 0;
    std::string timeZone;
    std::map<std::int64_t, Day> days; // every study day with answers
    std::int64_t reviews = 0;         // due reviews of the last retentionDays days
    std::int64_t reviewsPassed = 0;

    void count(std::int64_t day, bool passed);
    // Days with answers in a row up to today; a day without answers yet still leaves
    // yesterday's streak standing until it is over.
    std::int64_t currentStreak() const;
    std::int64_t longestStreak() const;
    // {"today", "time_zone", "days": [{"date", "answers", "passed"}] (the last calendarDays
    //  days with answers, oldest first), "current_streak", "longest_streak",
    //  "retention": {"days", "reviews", "passed"}}
    Json toJson() const;
};

} // namespace vocaby
