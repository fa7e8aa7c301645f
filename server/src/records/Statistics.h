/*
 * Totals of a user's sets, words, folders and flashcard answers, plus per-day pass and fail
 * counts, which toJson turns into a reply object.
 */
#pragma once
#include <cstdint>
#include "util/Json.h"
#include <string>
#include <vector>

namespace vocaby {

struct StatisticsDay
{
    std::string date; // YYYY-MM-DD
    std::int64_t countPassed = 0;
    std::int64_t countFailed = 0;
};

struct Statistics
{
    std::int64_t totalSets = 0;
    std::int64_t totalWords = 0;
    std::int64_t totalFlash = 0;
    std::int64_t totalFlashSuccess = 0;
    std::int64_t totalFlashFail = 0;
    std::int64_t totalFolders = 0;
    std::vector<StatisticsDay> days;

    Json toJson() const;
};

} // namespace vocaby
