#pragma once

#include "app_global.h"
#include "models/api/form_model.h"

#include <nlohmann/json.hpp>

// The members that the account replies share, beyond the plain typed reads of
// JsonFields. Each throws std::runtime_error when the member breaks its rules,
// which ApiModel::parse turns into a failed parse.
namespace ReplyMembers {

// The reply's "form"; an absent (or null) one reads as an empty form.
APP_EXPORT FormModel form(const nlohmann::ordered_json &reply);

} // namespace ReplyMembers
