#include "models/json_fields.h"

#include "models/json_text.h"

#include <stdexcept>

namespace {
using json = nlohmann::ordered_json;

// The member, or null when it is missing or null.
const json *member(const json &object, const char *name)
{
    if (!object.is_object())
        throw std::runtime_error("not a JSON object");
    const auto it = object.find(name);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

[[noreturn]] void wrongType(const char *name, const char *expected)
{
    throw std::runtime_error(std::string("member \"") + name + "\" is not " + expected);
}

const json &present(const json &object, const char *name)
{
    const json *value = member(object, name);
    if (!value)
        throw std::runtime_error(std::string("member \"") + name + "\" is missing");
    return *value;
}

QString asText(const json &value, const char *name)
{
    if (!value.is_string())
        wrongType(name, "a text");
    return QString::fromStdString(value.get<std::string>());
}

qint64 asInteger(const json &value, const char *name)
{
    if (!value.is_number_integer())
        wrongType(name, "an integer");
    return value.get<qint64>();
}

bool asBool(const json &value, const char *name)
{
    if (!value.is_boolean())
        wrongType(name, "a boolean");
    return value.get<bool>();
}
} // namespace

namespace JsonFields {

QString text(const json &object, const char *name, const QString &fallback)
{
    const json *value = member(object, name);
    return value ? asText(*value, name) : fallback;
}

std::optional<QString> optionalText(const json &object, const char *name)
{
    const json *value = member(object, name);
    if (!value)
        return std::nullopt;
    return asText(*value, name);
}

QString requiredText(const json &object, const char *name)
{
    return asText(present(object, name), name);
}

qint64 integer(const json &object, const char *name, qint64 fallback)
{
    const json *value = member(object, name);
    return value ? asInteger(*value, name) : fallback;
}

qint64 requiredInteger(const json &object, const char *name)
{
    return asInteger(present(object, name), name);
}

bool boolean(const json &object, const char *name, bool fallback)
{
    const json *value = member(object, name);
    return value ? asBool(*value, name) : fallback;
}

bool requiredBool(const json &object, const char *name)
{
    return asBool(present(object, name), name);
}

QStringList textList(const json &object, const char *name)
{
    QStringList out;
    for (const json &item : array(object, name))
        out.append(asText(item, name));
    return out;
}

json array(const json &object, const char *name)
{
    const json *value = member(object, name);
    if (!value)
        return json::array();
    if (!value->is_array())
        wrongType(name, "an array");
    return *value;
}

json object(const json &parent, const char *name)
{
    const json *value = member(parent, name);
    if (!value)
        return json::object();
    if (!value->is_object())
        wrongType(name, "an object");
    return *value;
}

std::optional<QString> looseText(const json &object, const char *name)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(name);
    if (it == object.end() || it->is_null())
        return QString();
    if (!it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

QStringList looseTextList(const json &object, const char *name, const QString &nullText)
{
    QStringList out;
    if (!object.is_object())
        return out;
    const auto it = object.find(name);
    if (it == object.end() || !it->is_array())
        return out;
    for (const json &element : *it)
        out.append(element.is_null() ? nullText : jsonText(element));
    return out;
}

} // namespace JsonFields
