/*
 * Parses the statistics reply in three layers. StatisticsResponceModel checks the envelope,
 * StatisticsModel reads the totals and the list of days, and StatictisChartModel reads each day.
 * The inner two throw on bad input and only the outer one catches, so a failure at any depth
 * becomes a single failed ParseResult prefixed "statistics: ".
 */
#include "models/statictis_model.h"

#include "models/json_fields.h"

#include <stdexcept>

StatictisChartModel StatictisChartModel::fromJson(const nlohmann::ordered_json &day)
{
    StatictisChartModel model;
    model.countPassed = JsonFields::integer(day, "countPassed");
    model.countFailed = JsonFields::integer(day, "countFailed");
    // Passing the current default as the fallback keeps "Unknown" when a day has no "date".
    model.date = JsonFields::text(day, "date", model.date);
    return model;
}

StatisticsModel StatisticsModel::fromJson(const nlohmann::ordered_json &data)
{
    StatisticsModel model;
    model.totalSets = JsonFields::integer(data, "total_sets");
    model.totalWords = JsonFields::integer(data, "total_words");
    model.totalFlash = JsonFields::integer(data, "total_flash");
    model.totalFlashSuccess = JsonFields::integer(data, "total_flash_success");
    model.totalFlashFail = JsonFields::integer(data, "total_flash_fail");
    model.totalFolders = JsonFields::integer(data, "total_folders");
    // The day list is the only required member at this level; the totals may be absent and read as
    // 0, but a missing or non-array list throws.
    const auto days = data.find("statistics_words_date");
    if (days == data.end() || !days->is_array())
        throw std::runtime_error("member \"statistics_words_date\" is not an array");
    // Days are appended in reply order. A single non-object element aborts the whole reply rather
    // than being skipped.
    for (const auto &day : *days) {
        if (!day.is_object())
            throw std::runtime_error("a day of \"statistics_words_date\" is not an object");
        model.statisticsWordsDate.append(StatictisChartModel::fromJson(day));
    }
    return model;
}

ParseResult<StatisticsResponceModel> StatisticsResponceModel::fromJson(const nlohmann::ordered_json &reply)
{
    try {
        // Only the type of "success" is checked, not its value, so a reply whose "success" is
        // false but whose "data" is well formed still parses.
        if (!reply.is_object() || !reply.contains("success") || !reply["success"].is_boolean())
            throw std::runtime_error("member \"success\" is not a boolean");
        const auto data = reply.find("data");
        if (data == reply.end() || !data->is_object())
            throw std::runtime_error("member \"data\" is not an object");
        StatisticsResponceModel model;
        model.data = StatisticsModel::fromJson(*data);
        return ParseResult<StatisticsResponceModel>::success(model);
    } catch (const std::exception &error) {
        return ParseResult<StatisticsResponceModel>::failure(QStringLiteral("statistics: ")
                                                             + QString::fromUtf8(error.what()));
    }
}
