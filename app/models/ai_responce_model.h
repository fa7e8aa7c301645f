#pragma once

#include "app_global.h"
#include "models/ai_content_model.h"
#include "models/parse_result.h"

#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

// The reply to the AI content request. "data" is a text that holds a JSON
// object (the content), not the object itself.
class APP_EXPORT AiResponceModel
{
public:
    bool success = false;
    QString message;
    std::optional<AiContentModel> data; // none when "data" cannot be read

    // Fails only when "success" is not a JSON boolean.
    static ParseResult<AiResponceModel> fromJson(const nlohmann::ordered_json &reply);
};
