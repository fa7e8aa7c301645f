/*
 * Reads the study history reply into a StudyHistoryModel. Dates must be ISO texts, checked by
 * dateOf, and counts must be integers, read through JsonFields. Any thrown error becomes a failed
 * ParseResult prefixed "study history: ". retention() later derives the pass share from the two
 * retention counts.
 */
#include "models/study_history_model.h"

#include "models/json_fields.h"

#include <stdexcept>

// Each date must parse as ISO YYYY-MM-DD. A text that QDate rejects, such as "yesterday" or a
// month of 13, gives an invalid date and throws an error naming the member.
static QDate dateOf(const nlohmann::ordered_json &object, const char *name)
{
    const QDate date = QDate::fromString(JsonFields::requiredText(object, name), Qt::ISODate);
    if (!date.isValid())
        throw std::runtime_error(std::string("member \"") + name + "\" is not a date");
    return date;
}

std::optional<double> StudyHistoryModel::retention() const
{
    // Without any review the share is undefined, so none is returned instead of dividing by zero;
    // for example, 45 passed out of 60 gives 0.75.
    if (reviews <= 0)
        return std::nullopt;
    return double(reviewsPassed) / double(reviews);
}

ParseResult<StudyHistoryModel> StudyHistoryModel::fromJson(const nlohmann::ordered_json &data)
{
    using namespace JsonFields;
    try {
        StudyHistoryModel model;
        model.today = dateOf(data, "today");
        for (const auto &day : array(data, "days")) {
            if (!day.is_object())
                throw std::runtime_error("a day is not an object");
            // QMap keeps the days sorted by date whatever the reply order. A date sent twice keeps
            // the later entry's counts.
            model.days.insert(dateOf(day, "date"), {requiredInteger(day, "answers"), requiredInteger(day, "passed")});
        }
        model.currentStreak = requiredInteger(data, "current_streak");
        model.longestStreak = requiredInteger(data, "longest_streak");
        const auto retention = object(data, "retention");
        // All three retention counts are required, so the default of 30 days is always overwritten
        // on success.
        model.retentionDays = requiredInteger(retention, "days");
        model.reviews = requiredInteger(retention, "reviews");
        model.reviewsPassed = requiredInteger(retention, "passed");
        return ParseResult<StudyHistoryModel>::success(std::move(model));
    } catch (const std::exception &error) {
        return ParseResult<StudyHistoryModel>::failure(QStringLiteral("study history: ")
                                                       + QString::fromUtf8(error.what()));
    }
}
