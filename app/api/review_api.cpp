#include "api/review_api.h"

#include "api/api_interface.h"
#include "helpers/local_time_zone.h"
#include "models/json_fields.h"

// GET path with the learner's time zone (and the query); the reply's "data"
// (a list when list) read by parse. A reply of the wrong shape fails.
template<typename T>
static void getData(const QString &path, QMap<QString, QString> query, bool list, QObject *context,
                    std::function<ParseResult<T>(const nlohmann::ordered_json &)> parse,
                    std::function<void(const ParseResult<T> &)> done)
{
    query.insert(QStringLiteral("time_zone"), LocalTimeZone::name());
    ApiInteface::get(path, query, context,
                     [list, parse = std::move(parse), done = std::move(done)](const ApiResult &result) {
                         done(result.parsed<T>([&](const nlohmann::ordered_json &reply) {
                             try {
                                 return parse(list ? JsonFields::array(reply, "data") : JsonFields::object(reply, "data"));
                             } catch (const std::exception &error) {
                                 return ParseResult<T>::failure(QStringLiteral("review reply: ")
                                                                + QString::fromUtf8(error.what()));
                             }
                         }));
                     });
}

void ReviewApi::due(QObject *context, std::function<void(const ParseResult<ReviewDueModel> &)> done)
{
    getData<ReviewDueModel>(QStringLiteral("review/due"), {}, false, context, &ReviewDueModel::fromJson, std::move(done));
}

void ReviewApi::history(QObject *context, std::function<void(const ParseResult<StudyHistoryModel> &)> done)
{
    getData<StudyHistoryModel>(QStringLiteral("review/history"), {}, false, context, &StudyHistoryModel::fromJson,
                               std::move(done));
}

void ReviewApi::words(const QString &setId, QObject *context,
                      std::function<void(const ParseResult<QList<WordModel>> &)> done)
{
    QMap<QString, QString> query{{QStringLiteral("pageSize"), QStringLiteral("999999")}};
    if (!setId.isEmpty())
        query.insert(QStringLiteral("set_id"), setId);
    getData<QList<WordModel>>(QStringLiteral("review/words"), query, true, context, &WordModel::listFromJson,
                              std::move(done));
}

void ReviewApi::undo(QObject *context, std::function<void(const ParseResult<FlashcardModel> &)> done)
{
    ApiInteface::post(nlohmann::ordered_json::object(), QStringLiteral("review/undo"), true, context,
                      [done = std::move(done)](const ApiResult &result) {
                          done(result.parsed<FlashcardModel>([](const nlohmann::ordered_json &reply) {
                              try {
                                  const auto data = JsonFields::object(reply, "data");
                                  return FlashcardModel::fromJson(JsonFields::object(data, "answer"));
                              } catch (const std::exception &error) {
                                  return ParseResult<FlashcardModel>::failure(QStringLiteral("review reply: ")
                                                                              + QString::fromUtf8(error.what()));
                              }
                          }));
                      });
}
