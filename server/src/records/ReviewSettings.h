#pragma once
#include "util/Json.h"

#include <cstdint>
#include <string>

namespace vocaby {

// A learner's scheduling settings.
struct ReviewSettings
{
    static constexpr double minRetention = 0.70;
    static constexpr double maxRetention = 0.97;
    static constexpr std::int64_t maxNewPerDay = 1000;

    std::string timeZone = "UTC"; // as StudyDay::zone names it
    double desiredRetention = 0.9;
    std::int64_t newPerDay = 20; // words answered for the first time, per study day

    // {"time_zone", "desired_retention", "new_per_day"}
    Json toJson() const;
};

} // namespace vocaby
