#include "models/record_fields.h"

#include "models/json_text.h"

namespace RecordFields {
namespace {
[[noreturn]] void refuse(const char *name, const char *rule)
{
    throw std::runtime_error(std::string("\"") + name + "\" " + rule);
}

const Json *member(const Json &record, const char *name)
{
    if (!record.is_object())
        throw std::runtime_error("the record is not a JSON object");
    const auto it = record.find(name);
    return it == record.end() ? nullptr : &*it;
}
} // namespace

QString requiredText(const Json &record, const char *name)
{
    const Json *value = member(record, name);
    if (!value || !value->is_string())
        refuse(name, "must be a text");
    return QString::fromStdString(value->get<std::string>());
}

qint64 requiredInt(const Json &record, const char *name)
{
    const Json *value = member(record, name);
    if (!value || !value->is_number_integer())
        refuse(name, "must be an integer");
    return value->get<qint64>();
}

bool optionalBool(const Json &record, const char *name, bool fallback)
{
    const Json *value = member(record, name);
    if (!value || value->is_null())
        return fallback;
    if (!value->is_boolean())
        refuse(name, "must be a boolean");
    return value->get<bool>();
}

std::optional<QString> optionalText(const Json &record, const char *name)
{
    const Json *value = member(record, name);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_string())
        refuse(name, "must be a text");
    return QString::fromStdString(value->get<std::string>());
}

QStringList textList(const Json &record, const char *name)
{
    const Json *value = member(record, name);
    QStringList texts;
    if (!value || !value->is_array())
        return texts;
    for (const Json &element : *value)
        texts.append(jsonText(element));
    return texts;
}

} // namespace RecordFields
