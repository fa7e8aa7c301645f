/*
 * Writes one line per call to standard error, formatted as "YYYY-MM-DDTHH:MM:SS.mmmZ level
 * category: text" in UTC. Errors are always written, while info lines are dropped whenever the
 * quiet flag is set, and any thread may change that flag at any time.
 */
#include "util/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace vocaby {
namespace {
std::mutex logMutex;
std::atomic<bool> quietLog{false};

void write(const char *level, const char *category, const std::string &text)
{
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    int ms =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
    // Only the print and the flush hold the lock, so lines written here never interleave, and the
    // timestamp is built before the lock is taken.
    std::lock_guard lock(logMutex);
    std::fprintf(stderr, "%s.%03dZ %s %s: %s\n", stamp, ms, level, category, text.c_str());
    std::fflush(stderr);
}
} // namespace

void Log::info(const char *category, const std::string &text)
{
    if (!quietLog)
        write("info", category, text);
}

void Log::error(const char *category, const std::string &text)
{
    write("error", category, text);
}

void Log::setQuiet(bool quiet)
{
    quietLog = quiet;
}

} // namespace vocaby
