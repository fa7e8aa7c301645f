#pragma once

#include "app_global.h"

#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

// The study text the server wrote about a set: the text and whether it runs
// right to left.
class APP_EXPORT AiContentModel
{
public:
    QString answer;   // "answer", any value turned into text
    bool rtl = false; // "rtl", required boolean

    // None when the object lacks a boolean "rtl".
    static std::optional<AiContentModel> fromJson(const nlohmann::ordered_json &object);
};
