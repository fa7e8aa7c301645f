#pragma once
#include "util/StudyDay.h"

#include <optional>
#include <string>

namespace vocaby {

// The learner's time zone as a request names it (member or query "time_zone"): an IANA
// name, "UTC" or an offset such as "+03:30". Anything else is refused with 400
// "error.validation" and form.time_zone.error = "error.timezone.invalid".
class ZoneParam
{
public:
    static std::optional<StudyDay> read(const std::optional<std::string> &text);
};

} // namespace vocaby
