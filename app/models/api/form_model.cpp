#include "models/api/form_model.h"

std::optional<FieldModel> FormModel::operator[](const QString &name) const
{
    for (const auto &[key, field] : m_fields) {
        if (key == name)
            return field;
    }
    return std::nullopt;
}

QStringList FormModel::names() const
{
    QStringList result;
    for (const auto &entry : m_fields)
        result.append(entry.first);
    return result;
}

ParseResult<FormModel> FormModel::parse(const nlohmann::ordered_json &form)
{
    if (!form.is_object())
        return ParseResult<FormModel>::failure(QStringLiteral("\"form\" is not a JSON object"));
    FormModel model;
    for (const auto &[key, value] : form.items()) {
        const QString name = QString::fromStdString(key);
        auto field = FieldModel::parse(value);
        if (!field.ok())
            return ParseResult<FormModel>::failure(name + QStringLiteral(": ") + field.error());
        model.m_fields.append({name, field.value()});
    }
    return ParseResult<FormModel>::success(model);
}
