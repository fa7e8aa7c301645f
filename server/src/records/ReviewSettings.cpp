/*
 * Writes the three settings as a reply object under snake_case keys.
 */
#include "records/ReviewSettings.h"

namespace vocaby {

Json ReviewSettings::toJson() const
{
    Json j = Json::object();
    j["time_zone"] = timeZone;
    j["desired_retention"] = desiredRetention;
    j["new_per_day"] = newPerDay;
    return j;
}

} // namespace vocaby
