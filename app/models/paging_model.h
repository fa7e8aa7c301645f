#pragma once

#include "app_global.h"
#include "models/parse_result.h"

#include <QString>

#include <nlohmann/json.hpp>

// The paging block of a list reply. Every member is type-checked: integers
// must be JSON integers (12.0 is refused), flags booleans, orderBy a text.
class APP_EXPORT PagingModel
{
public:
    qint64 total = 0;
    qint64 count = 0;
    qint64 page = 0;
    qint64 pageSize = 0;
    qint64 toEnd = 0;
    qint64 rangeTo = 0;
    qint64 rangeFrom = 0;
    bool disableFirst = false;
    bool disableLast = false;
    QString orderBy = QStringLiteral("_id");
    bool orderReverse = false;

    static ParseResult<PagingModel> fromJson(const nlohmann::ordered_json &paging);
};
