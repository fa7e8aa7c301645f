#pragma once

#include "app_global.h"

#include <QString>

#include <nlohmann/json.hpp>

// The text form of a JSON value: a text is itself, anything else its JSON
// writing (5 gives "5", true gives "true", 12.0 gives "12.0").
APP_EXPORT QString jsonText(const nlohmann::ordered_json &value);
