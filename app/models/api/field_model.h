#pragma once

#include "app_global.h"
#include "models/parse_result.h"

#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

// One field of a submitted form as the server judged it. Only the error is
// kept; "value" (text) and "success" (boolean) are type-checked.
class APP_EXPORT FieldModel
{
public:
    std::optional<QString> error;

    static ParseResult<FieldModel> parse(const nlohmann::ordered_json &field);
};
