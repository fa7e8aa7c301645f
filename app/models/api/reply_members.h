#pragma once

#include "app_global.h"
#include "models/api/form_model.h"

#include <QString>

#include <nlohmann/json.hpp>

// Typed reads of reply members for the reply models' fromJson. Each throws
// std::runtime_error when a member is present with the wrong JSON type, which
// ApiModel::parse turns into a failed parse.
namespace ReplyMembers {

// The member as an object; an absent (or null) member reads as {}.
APP_EXPORT nlohmann::ordered_json object(const nlohmann::ordered_json &parent, const char *name);
// The member as a text; an absent (or null) member reads as "".
APP_EXPORT QString text(const nlohmann::ordered_json &parent, const char *name);
// The reply's "form"; an absent one reads as an empty form.
APP_EXPORT FormModel form(const nlohmann::ordered_json &reply);

} // namespace ReplyMembers
