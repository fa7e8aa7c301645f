#pragma once

#include "app_global.h"
#include "models/parse_result.h"

#include <nlohmann/json.hpp>

// The learner's review settings as GET and POST "review/settings" give them:
// the share of words to still know when they come up again, and how many new
// words a day's review brings at most.
class APP_EXPORT ReviewSettingsModel
{
public:
    static constexpr double minRetention = 0.70;
    static constexpr double maxRetention = 0.97;
    static constexpr int maxNewPerDay = 1000;

    double desiredRetention = 0.9;
    int newPerDay = 20;

    // "desired_retention" must be a number, "new_per_day" an integer.
    static ParseResult<ReviewSettingsModel> fromJson(const nlohmann::ordered_json &data);
};
