#pragma once

#include "app_global.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// Typed reads of one member of a JSON object for the records' parsers. A
// member that is present (and not null) with another JSON type throws
// std::runtime_error naming it; the `required` forms also throw when it is
// missing. Integers must be JSON integers: 12.0 is refused.
namespace JsonFields {

APP_EXPORT QString text(const nlohmann::ordered_json &object, const char *name, const QString &fallback = {});
APP_EXPORT qint64 integer(const nlohmann::ordered_json &object, const char *name, qint64 fallback = 0);
APP_EXPORT QStringList textList(const nlohmann::ordered_json &object, const char *name);
// The member when it is an array (null or missing give an empty array).
APP_EXPORT nlohmann::ordered_json array(const nlohmann::ordered_json &object, const char *name);
// The member when it is an object (null or missing give an empty object).
APP_EXPORT nlohmann::ordered_json object(const nlohmann::ordered_json &object, const char *name);

APP_EXPORT QString requiredText(const nlohmann::ordered_json &object, const char *name);
APP_EXPORT bool requiredBool(const nlohmann::ordered_json &object, const char *name);

} // namespace JsonFields
