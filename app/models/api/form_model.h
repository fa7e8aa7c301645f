#pragma once

#include "app_global.h"
#include "models/api/field_model.h"
#include "models/parse_result.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

// Per-field validation results of a form, in the order of the reply.
class APP_EXPORT FormModel
{
public:
    // The field's model, or none when the form has no such field.
    std::optional<FieldModel> operator[](const QString &name) const;
    QStringList names() const;
    qsizetype size() const { return m_fields.size(); }

    static ParseResult<FormModel> parse(const nlohmann::ordered_json &form);

private:
    QList<std::pair<QString, FieldModel>> m_fields;
};
