/*
 * Builds the reply object by visiting each member as a text value.
 */
#include "records/Word.h"

namespace vocaby {

Json Word::toJson() const
{
    Json j = Json::object();
    members(*this, [&j](const char *name, const std::string &value) { j[name] = value; });
    return j;
}

} // namespace vocaby
