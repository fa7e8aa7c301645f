/*
 * Turns an optional time-zone text into a StudyDay zone. An absent text stays absent; an
 * unrecognised one is a time_zone form error.
 */
#include "http/ZoneParam.h"

#include "services/ServiceError.h"

namespace vocaby {

std::optional<StudyDay> ZoneParam::read(const std::optional<std::string> &text)
{
    if (!text)
        return std::nullopt;
    auto zone = StudyDay::zone(*text);
    if (!zone) {
        FormErrors form;
        form.fail("time_zone", "", "error.timezone.invalid");
        form.throwIfFailed();
    }
    return zone;
}

} // namespace vocaby
