/*
 * Gives the server's current time in seconds or milliseconds, and formats moments as a local day
 * label, an ISO UTC string or a mail date. Once a test clock file is set, nowMillis reads that
 * file's first line at every call and parses it with testMillis. A test can therefore move time
 * just by rewriting the file. The path lives in a function-local static shared by every caller.
 */
#include "util/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>

namespace vocaby {
namespace {

std::string &testClockFile()
{
    static std::string file;
    return file;
}

std::int64_t realMillis()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The moment a test clock text names, given the real time.
std::optional<std::int64_t> testMillis(const std::string &text, std::int64_t real)
{
    // Sign form: one to eleven digits follow the sign, which keeps stoll from overflowing. For
    // example, "+60" is the real time plus 60,000 ms.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        if (text.size() < 2 || text.size() > 12 || text.find_first_not_of("0123456789", 1) != std::string::npos)
            return std::nullopt;
        std::int64_t seconds = std::stoll(text.substr(1));
        return real + (text[0] == '-' ? -seconds : seconds) * 1000;
    }
    int y, mo, d, h, mi, s;
    char z = 0;
    int used = 0;
    // %n records how far the scan got. Requiring it to equal the text size rejects anything after
    // the Z.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &y, &mo, &d, &h, &mi, &s, &z, &used) != 7 || z != 'Z'
        || static_cast<std::size_t>(used) != text.size())
        return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                    std::chrono::day{static_cast<unsigned>(d)}};
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    // Days since 1970-01-01. For example, "1970-01-02T00:00:01Z" gives 1 day, and
    // ((1*24+0)*60+0)*60000 + 1000 = 86,401,000 ms.
    std::int64_t days = std::chrono::sys_days{ymd}.time_since_epoch().count();
    return ((days * 24 + h) * 60 + mi) * 60000LL + s * 1000LL;
}

} // namespace

void Clock::useTestClock(const std::string &file)
{
    testClockFile() = file;
}

bool Clock::isTestClockText(const std::string &text)
{
    // real is 0 here because only whether the text parses matters.
    return testMillis(text, 0).has_value();
}

std::int64_t Clock::nowSeconds()
{
    return nowMillis() / 1000;
}

std::int64_t Clock::nowMillis()
{
    std::int64_t real = realMillis();
    if (testClockFile().empty())
        return real;
    std::ifstream in(testClockFile());
    std::string text;
    std::getline(in, text);
    // Trailing carriage returns and spaces are trimmed, so a file saved with CRLF or a stray space
    // still parses.
    while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return testMillis(text, real).value_or(real);
}

std::string Clock::dayLabel(std::int64_t seconds)
{
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

std::string Clock::isoUtc(std::int64_t millis)
{
    std::time_t t = static_cast<std::time_t>(millis / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    char out[48];
    // millis % 1000 is the fraction, so 1,500 ms prints second 1 followed by ".500".
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(millis % 1000));
    return out;
}

std::string Clock::mailDate(std::int64_t seconds)
{
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return buf;
}

} // namespace vocaby
