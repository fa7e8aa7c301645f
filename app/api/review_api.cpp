/*
 * Sends the review requests and turns their replies into models through two shared templates.
 * getData adds the learner's time zone to a GET query and hands the reply to readData, which picks
 * "data" as a list or an object and runs the model's parser on it. The two POSTs, undo and
 * saveSettings, call readData directly because getData only sends GETs. An exception thrown by
 * JsonFields or by the parser becomes a failure prefixed with "review reply: " and never escapes
 * into the callback.
 */
#include "api/review_api.h"

#include "api/api_interface.h"
#include "helpers/local_time_zone.h"
#include "models/json_fields.h"

// The reply's "data" (a list when list, else an object) read by parse; a
// failure carried over, a reply of the wrong shape a failure.
template<typename T>
static ParseResult<T> readData(const ApiResult &result, bool list,
                               const std::function<ParseResult<T>(const nlohmann::ordered_json &)> &parse)
{
    return result.parsed<T>([&](const nlohmann::ordered_json &reply) {
        try {
            // The list flag sets the expected shape: only words passes true, so there a "data"
            // object is rejected, while every other call needs an object.
            return parse(list ? JsonFields::array(reply, "data") : JsonFields::object(reply, "data"));
        } catch (const std::exception &error) {
            // The exception text is read as UTF-8 and prefixed, giving a failure such as "review
            // reply: " followed by the message.
            return ParseResult<T>::failure(QStringLiteral("review reply: ") + QString::fromUtf8(error.what()));
        }
    });
}

// GET path with the learner's time zone (and the query); the reply read by readData.
template<typename T>
static void getData(const QString &path, QMap<QString, QString> query, bool list, QObject *context,
                    std::function<ParseResult<T>(const nlohmann::ordered_json &)> parse,
                    std::function<void(const ParseResult<T> &)> done)
{
    // QMap::insert replaces any "time_zone" already in the query, so the local zone is the one
    // sent.
    query.insert(QStringLiteral("time_zone"), LocalTimeZone::name());
    ApiInteface::get(path, query, context,
                     [list, parse = std::move(parse), done = std::move(done)](const ApiResult &result) {
                         done(readData<T>(result, list, parse));
                     });
}

void ReviewApi::due(QObject *context, std::function<void(const ParseResult<ReviewDueModel> &)> done)
{
    getData<ReviewDueModel>(QStringLiteral("review/due"), {}, false, context, &ReviewDueModel::fromJson,
                            std::move(done));
}

void ReviewApi::history(QObject *context, std::function<void(const ParseResult<StudyHistoryModel> &)> done)
{
    getData<StudyHistoryModel>(QStringLiteral("review/history"), {}, false, context, &StudyHistoryModel::fromJson,
                               std::move(done));
}

void ReviewApi::words(const QString &setId, QObject *context,
                      std::function<void(const ParseResult<QList<WordModel>> &)> done)
{
    // A page size of 999999 asks for the whole review list in one reply, the same value
    // Sets::wholeList uses.
    QMap<QString, QString> query{{QStringLiteral("pageSize"), QStringLiteral("999999")}};
    // An empty set id leaves "set_id" out of the query instead of sending it empty.
    if (!setId.isEmpty())
        query.insert(QStringLiteral("set_id"), setId);
    getData<QList<WordModel>>(QStringLiteral("review/words"), query, true, context, &WordModel::listFromJson,
                              std::move(done));
}

void ReviewApi::undo(QObject *context, std::function<void(const ParseResult<FlashcardModel> &)> done)
{
    // The body is an empty object; the third argument, which Users names stopOnError, is true
    // here.
    ApiInteface::post(nlohmann::ordered_json::object(), QStringLiteral("review/undo"), true, context,
                      [done = std::move(done)](const ApiResult &result) {
                          done(readData<FlashcardModel>(result, false, [](const nlohmann::ordered_json &data) {
                              // The taken-back answer sits under "answer" inside "data", so this
                              // parser reaches one level deeper than the others.
                              return FlashcardModel::fromJson(JsonFields::object(data, "answer"));
                          }));
                      });
}

void ReviewApi::settings(QObject *context, std::function<void(const ParseResult<ReviewSettingsModel> &)> done)
{
    getData<ReviewSettingsModel>(QStringLiteral("review/settings"), {}, false, context, &ReviewSettingsModel::fromJson,
                                 std::move(done));
}

void ReviewApi::saveSettings(const ReviewSettingsModel &settings, QObject *context,
                             std::function<void(const ParseResult<ReviewSettingsModel> &)> done)
{
    // The time zone goes in the body because this POST has no query for getData to add it to.
    const nlohmann::ordered_json body{{"desired_retention", settings.desiredRetention},
                                      {"new_per_day", settings.newPerDay},
                                      {"time_zone", LocalTimeZone::name().toStdString()}};
    ApiInteface::post(body, QStringLiteral("review/settings"), true, context,
                      [done = std::move(done)](const ApiResult &result) {
                          // The reply is read as a settings object, so the callback gets the
                          // values as the server stored them, not as they were sent.
                          done(readData<ReviewSettingsModel>(result, false, &ReviewSettingsModel::fromJson));
                      });
}
