/*
 * Turns the statistics into a reply object: the six totals as they are, and the days, in vector
 * order, as a chart array of date with passed and failed counts.
 */
#include "records/Statistics.h"

namespace vocaby {

Json Statistics::toJson() const
{
    Json j = Json::object();
    j["total_sets"] = totalSets;
    j["total_words"] = totalWords;
    j["total_flash"] = totalFlash;
    j["total_flash_success"] = totalFlashSuccess;
    j["total_flash_fail"] = totalFlashFail;
    j["total_folders"] = totalFolders;
    Json chart = Json::array();
    for (const StatisticsDay &day : days)
        chart.push_back({{"date", day.date}, {"countPassed", day.countPassed}, {"countFailed", day.countFailed}});
    j["statistics_words_date"] = std::move(chart);
    return j;
}

} // namespace vocaby
