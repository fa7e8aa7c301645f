#pragma once

#include "app_global.h"
#include "models/parse_result.h"

#include <QHash>
#include <QString>

#include <nlohmann/json.hpp>

// Today's review as GET "review/due" counts it: the answered words due on or
// before today, the new words today's review brings (within what is left of
// the daily cap), and both per set.
class APP_EXPORT ReviewDueModel
{
public:
    struct Counts
    {
        qint64 due = 0;
        qint64 fresh = 0; // new words
        qint64 total() const { return due + fresh; }
    };

    QString today; // the learner's study day, "YYYY-MM-DD"
    Counts all;
    QHash<QString, Counts> sets; // by set id; sets with nothing to review are absent

    // "today" must be a text, "due" and "new" integers, "sets" a list of
    // {"set_id", "due", "new"}.
    static ParseResult<ReviewDueModel> fromJson(const nlohmann::ordered_json &data);
};
