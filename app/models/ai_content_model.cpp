/*
 * Builds the model only from an object with a boolean "rtl"; "answer" is optional and is turned
 * into text by jsonText whatever its type.
 */
#include "models/ai_content_model.h"

#include "models/json_text.h"

std::optional<AiContentModel> AiContentModel::fromJson(const nlohmann::ordered_json &object)
{
    if (!object.is_object() || !object.contains("rtl") || !object["rtl"].is_boolean())
        return std::nullopt;
    AiContentModel content;
    content.rtl = object["rtl"].get<bool>();
    if (object.contains("answer"))
        content.answer = jsonText(object["answer"]);
    return content;
}
