#include "models/api/field_model.h"

#include "models/json_text.h"

ParseResult<FieldModel> FieldModel::parse(const nlohmann::ordered_json &field)
{
    if (!field.is_object())
        return ParseResult<FieldModel>::failure(QStringLiteral("a form field is not a JSON object"));
    if (const auto it = field.find("value"); it != field.end() && !it->is_null() && !it->is_string())
        return ParseResult<FieldModel>::failure(QStringLiteral("field member \"value\" is not a text"));
    if (const auto it = field.find("success"); it != field.end() && !it->is_null() && !it->is_boolean())
        return ParseResult<FieldModel>::failure(QStringLiteral("field member \"success\" is not a boolean"));
    FieldModel model;
    if (const auto it = field.find("error"); it != field.end() && !it->is_null()) {
        const QString text = jsonText(*it);
        if (!text.isEmpty())
            model.error = text;
    }
    return ParseResult<FieldModel>::success(model);
}
