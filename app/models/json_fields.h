#pragma once

#include "app_global.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <nlohmann/json.hpp>

// Typed reads of one member of a JSON object, for every record's and reply's
// parser. The strict forms throw std::runtime_error naming the member when it
// is present (and not null) with another JSON type, and the `required` forms
// also when it is missing or null; parsers turn that into a failed parse.
// Integers must be JSON integers: 12.0 is refused. The loose forms never throw.
namespace JsonFields {

// A text; missing or null give fallback.
APP_EXPORT QString text(const nlohmann::ordered_json &object, const char *name, const QString &fallback = {});
// A text, or none when missing or null.
APP_EXPORT std::optional<QString> optionalText(const nlohmann::ordered_json &object, const char *name);
APP_EXPORT QString requiredText(const nlohmann::ordered_json &object, const char *name);
// An integer; missing or null give fallback.
APP_EXPORT qint64 integer(const nlohmann::ordered_json &object, const char *name, qint64 fallback = 0);
APP_EXPORT qint64 requiredInteger(const nlohmann::ordered_json &object, const char *name);
// A boolean; missing or null give fallback.
APP_EXPORT bool boolean(const nlohmann::ordered_json &object, const char *name, bool fallback);
APP_EXPORT bool requiredBool(const nlohmann::ordered_json &object, const char *name);
// An array of texts; missing or null give an empty list.
APP_EXPORT QStringList textList(const nlohmann::ordered_json &object, const char *name);
// The member when it is an array (null or missing give an empty array).
APP_EXPORT nlohmann::ordered_json array(const nlohmann::ordered_json &object, const char *name);
// The member when it is an object (null or missing give an empty object).
APP_EXPORT nlohmann::ordered_json object(const nlohmann::ordered_json &object, const char *name);

// Loose: a text; "" when missing or null, none when of another type.
APP_EXPORT std::optional<QString> looseText(const nlohmann::ordered_json &object, const char *name);
// Loose: the text form of each element of an array (see jsonText; null reads as
// `nullText`); empty when the member is not an array.
APP_EXPORT QStringList looseTextList(const nlohmann::ordered_json &object, const char *name,
                                     const QString &nullText = QStringLiteral("null"));

} // namespace JsonFields
