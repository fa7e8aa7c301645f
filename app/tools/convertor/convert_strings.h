#pragma once

#include "app_global.h"
#include "tools/convertor/object_id.h"

#include <QString>

#include <optional>

// The ObjectId that the trimmed text denotes (exactly 24 hexadecimal digits,
// either case), or none.
APP_EXPORT std::optional<ObjectId> oID(const QString &text);
