#include "models/ai_responce_model.h"

#include "models/json_text.h"

ParseResult<AiResponceModel> AiResponceModel::fromJson(const nlohmann::ordered_json &reply)
{
    if (!reply.is_object() || !reply.contains("success") || !reply["success"].is_boolean())
        return ParseResult<AiResponceModel>::failure(QStringLiteral("the reply has no boolean \"success\""));
    AiResponceModel model;
    model.success = reply["success"].get<bool>();
    if (reply.contains("message"))
        model.message = jsonText(reply["message"]);
    if (reply.contains("data") && reply["data"].is_string()) {
        const auto content = nlohmann::ordered_json::parse(reply["data"].get<std::string>(), nullptr, false);
        if (!content.is_discarded())
            model.data = AiContentModel::fromJson(content);
    }
    return ParseResult<AiResponceModel>::success(std::move(model));
}
