#pragma once

#include "app_global.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <nlohmann/json.hpp>

// Member reads shared by the dictionary's records (the public dictionary's reply).
namespace DicFields {

// A text member: "" when missing or null, none when of another type.
APP_EXPORT std::optional<QString> text(const nlohmann::ordered_json &object, const char *name);
// Each element of an array member as text ("" for null, numbers in their JSON
// form); empty when the member is not an array.
APP_EXPORT QStringList texts(const nlohmann::ordered_json &object, const char *name);

} // namespace DicFields
