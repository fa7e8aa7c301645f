#include "models/dic_fields.h"

#include "models/json_text.h"

namespace DicFields {

std::optional<QString> text(const nlohmann::ordered_json &object, const char *name)
{
    const auto it = object.find(name);
    if (it == object.end() || it->is_null())
        return QString();
    if (!it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

QStringList texts(const nlohmann::ordered_json &object, const char *name)
{
    QStringList out;
    const auto it = object.find(name);
    if (it == object.end() || !it->is_array())
        return out;
    for (const auto &element : *it)
        out.append(element.is_null() ? QString() : jsonText(element));
    return out;
}

} // namespace DicFields
