/*
 * Turns a time-zone name into a StudyDay and maps moments to study-day numbers. zone() first
 * accepts "UTC" or "Z". Next it tries a fixed offset, which it stores in seconds and renames to
 * "+HH:MM". Only after a character check does it look a name up in the date library's zone
 * database. dayOf() uses the zone's offset at that instant when a zone was found, else the fixed
 * offset, then shifts back by the rollover hour before dividing into days.
 */
#include "util/StudyDay.h"

#include <date/tz.h>

#include <cstdio>

namespace vocaby {
namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // This rounds toward minus infinity. floorDiv(-1, 1000) is -1 where plain division gives 0, so
    // moments before 1970 fall on the earlier second and day.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool digits(const std::string &s, std::size_t from, std::size_t count)
{
    // A range running past the end of the string counts as not digits, so a short string is
    // rejected without indexing past it.
    if (from + count > s.size())
        return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

// "+HH", "+HHMM" or "+HH:MM" (or with "-") as seconds east of UTC.
std::optional<std::int64_t> parseOffset(const std::string &s)
{
    if (s.size() < 3 || (s[0] != '+' && s[0] != '-') || !digits(s, 1, 2))
        return std::nullopt;
    int hours = std::stoi(s.substr(1, 2));
    int minutes = 0;
    if (s.size() == 5 && digits(s, 3, 2))
        minutes = std::stoi(s.substr(3, 2));
    else if (s.size() == 6 && s[3] == ':' && digits(s, 4, 2))
        minutes = std::stoi(s.substr(4, 2));
    else if (s.size() != 3)
        return std::nullopt;
    // This refuses "+15" and "+14:01" but accepts "+14:00" and "-14".
    if (minutes > 59 || hours * 60 + minutes > 14 * 60)
        return std::nullopt;
    std::int64_t seconds = (hours * 60 + minutes) * 60;
    return s[0] == '-' ? -seconds : seconds;
}

bool plausibleZoneName(const std::string &s)
{
    if (s.empty() || s.size() > 64)
        return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '_'
              || c == '-' || c == '+'))
            return false;
    // A name containing ".." is refused even when every character passes.
    return s.find("..") == std::string::npos;
}

} // namespace

std::optional<StudyDay> StudyDay::zone(const std::string &name)
{
    StudyDay day;
    if (name == "UTC" || name == "Z")
        return day;
    if (auto offset = parseOffset(name)) {
        day.offsetSeconds_ = *offset;
        char buf[8];
        // For example, "-0530" gives -19800 seconds, then 330 minutes, then the name "-05:30".
        std::int64_t minutes = (*offset < 0 ? -*offset : *offset) / 60;
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", *offset < 0 ? '-' : '+', static_cast<int>(minutes / 60),
                      static_cast<int>(minutes % 60));
        day.name_ = buf;
        return day;
    }
    if (!plausibleZoneName(name))
        return std::nullopt;
    try {
        day.zone_ = date::locate_zone(name);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    day.name_ = name;
    return day;
}

StudyDay StudyDay::utc()
{
    return StudyDay();
}

std::int64_t StudyDay::dayOf(std::int64_t unixMillis) const
{
    std::int64_t seconds = floorDiv(unixMillis, 1000);
    std::int64_t local = seconds + offsetSeconds_;
    if (zone_) {
        auto info = zone_->get_info(date::sys_seconds{std::chrono::seconds{seconds}});
        local = seconds + info.offset.count();
    }
    // For example, 02:00 UTC on 1970-01-02 is 93600 s. Subtracting 14400 leaves 79200, which
    // floors to day 0, the previous calendar day.
    return floorDiv(local - rolloverHour * 3600, 86400);
}

std::string StudyDay::label(std::int64_t day)
{
    // The day number counts days since 1970-01-01, as sys_days does. For example, day 0 gives
    // "1970-01-01".
    date::year_month_day ymd{date::sys_days{date::days{static_cast<int>(day)}}};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return buf;
}

} // namespace vocaby
