#pragma once

#include "app_global.h"
#include "models/parse_result.h"

#include <QDate>
#include <QMap>

#include <optional>

#include <nlohmann/json.hpp>

// The learner's answers over their study days, as GET "review/history" sums
// them up: answers per day of the last year, the streaks of days with
// answers, and the true retention of the last days.
class APP_EXPORT StudyHistoryModel
{
public:
    struct Day
    {
        qint64 answers = 0;
        qint64 passed = 0;
    };

    QDate today;
    QMap<QDate, Day> days; // the days with answers
    qint64 currentStreak = 0;
    qint64 longestStreak = 0;
    qint64 retentionDays = 30;
    qint64 reviews = 0;       // due reviews in those days
    qint64 reviewsPassed = 0; // of them answered "I know"

    // The share of due reviews known, 0 to 1; none without a review.
    std::optional<double> retention() const;

    // "today" and each day's "date" must be YYYY-MM-DD texts, the counts
    // integers; "days" a list, "retention" an object.
    static ParseResult<StudyHistoryModel> fromJson(const nlohmann::ordered_json &data);
};
