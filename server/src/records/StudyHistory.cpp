/*
 * Counts answers per study day into an ordered map and derives from it the streaks and the
 * calendar of the last year. count fills the map, and toJson reads it together with today, the
 * time zone and the retention counts the caller sets.
 */
#include "records/StudyHistory.h"

#include "util/StudyDay.h"

#include <algorithm>

namespace vocaby {

void StudyHistory::count(std::int64_t day, bool passed)
{
    // The first answer of a day creates its entry, so the map holds only days with answers.
    Day &d = days[day];
    ++d.answers;
    if (passed)
        ++d.passed;
}

std::int64_t StudyHistory::currentStreak() const
{
    // Example: today 100 has no answers, but 97 to 99 do, so counting starts at 99 and the streak
    // is 3.
    std::int64_t day = days.count(today) ? today : today - 1;
    std::int64_t streak = 0;
    while (days.count(day - streak))
        ++streak;
    return streak;
}

std::int64_t StudyHistory::longestStreak() const
{
    std::int64_t longest = 0, run = 0, previous = 0;
    for (const auto &[day, counts] : days) {
        // The run > 0 guard keeps the first entry from joining the starting previous of 0, such as
        // when day 1 comes first.
        run = run > 0 && day == previous + 1 ? run + 1 : 1;
        previous = day;
        longest = std::max(longest, run);
    }
    return longest;
}

Json StudyHistory::toJson() const
{
    Json list = Json::array();
    // lower_bound starts at today - 364, so the list covers 365 days up to and including today.
    for (auto it = days.lower_bound(today - calendarDays + 1); it != days.end() && it->first <= today; ++it)
        list.push_back(
            {{"date", StudyDay::label(it->first)}, {"answers", it->second.answers}, {"passed", it->second.passed}});
    Json j = Json::object();
    j["today"] = StudyDay::label(today);
    j["time_zone"] = timeZone;
    j["days"] = std::move(list);
    j["current_streak"] = currentStreak();
    j["longest_streak"] = longestStreak();
    j["retention"] = {{"days", retentionDays}, {"reviews", reviews}, {"passed", reviewsPassed}};
    return j;
}

} // namespace vocaby
