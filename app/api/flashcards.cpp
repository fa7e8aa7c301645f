#include "api/flashcards.h"

#include "api/api_interface.h"
#include "helpers/local_time_zone.h"

void Flashcards::getAllWords(QMap<QString, QString> parameters, QObject *context, ListDone done)
{
    if (parameters.value(QStringLiteral("pageSize")).isEmpty())
        parameters.insert(QStringLiteral("pageSize"), QStringLiteral("999999"));
    ApiInteface::get(QStringLiteral("flashcards"), parameters, context,
                     [done = std::move(done)](const ApiResult &result) {
                         done(result.parsed<QList<FlashcardModel>>([](const nlohmann::ordered_json &reply) {
                             const auto data = reply.find("data");
                             if (data == reply.end() || !data->is_array())
                                 return ParseResult<QList<FlashcardModel>>::success({});
                             return FlashcardModel::listFromJson(*data);
                         }));
                     });
}

void Flashcards::setPassed(const QString &setId, const QString &wordId, bool passed, QObject *context,
                           std::function<void(const ApiResult &)> done)
{
    const nlohmann::ordered_json body = {{"set_id", setId.toStdString()},
                                         {"word_id", wordId.toStdString()},
                                         {"passed", passed},
                                         {"time_zone", LocalTimeZone::name().toStdString()}};
    ApiInteface::post(body, QStringLiteral("flashcards"), context, std::move(done));
}

void Flashcards::resetFlashcard(const QString &setId, QObject *context, std::function<void(const ApiResult &)> done)
{
    ApiInteface::get(QStringLiteral("flashcards/delete_set/") + setId, context, std::move(done));
}
