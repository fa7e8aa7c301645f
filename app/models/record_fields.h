#pragma once

#include "app_global.h"
#include "models/parse_result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

// Typed reads of record members for the records' fromJson. Each throws
// std::runtime_error naming the member when it breaks the record's rules;
// fromJson turns that into a failed ParseResult.
namespace RecordFields {

using Json = nlohmann::ordered_json;

// A JSON string; missing or any other type (null too) throws.
APP_EXPORT QString requiredText(const Json &record, const char *name);
// A JSON integer (12.0 is not one); missing or any other type throws.
APP_EXPORT qint64 requiredInt(const Json &record, const char *name);
// A JSON boolean; missing or null gives fallback, any other type throws.
APP_EXPORT bool optionalBool(const Json &record, const char *name, bool fallback);
// A JSON string, or none when missing or null; any other type throws.
APP_EXPORT std::optional<QString> optionalText(const Json &record, const char *name);
// The text form of each element when the member is a list, else empty.
APP_EXPORT QStringList textList(const Json &record, const char *name);

// Every element of a JSON list through parse, in order; the first element
// that fails fails the whole list.
template<typename T>
ParseResult<QList<T>> parseList(const Json &list, const std::function<ParseResult<T>(const Json &)> &parse)
{
    if (!list.is_array())
        return ParseResult<QList<T>>::failure(QStringLiteral("not a list"));
    QList<T> records;
    records.reserve(static_cast<qsizetype>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        ParseResult<T> one = parse(list[i]);
        if (!one.ok())
            return ParseResult<QList<T>>::failure(QStringLiteral("element %1: %2").arg(i).arg(one.error()));
        records.append(std::move(one.value()));
    }
    return ParseResult<QList<T>>::success(std::move(records));
}

} // namespace RecordFields
