/*
 * Builds the JSON bodies and query parameters of the word endpoints, hands each one to
 * ApiInteface, and turns the reply into a ParseResult for the caller's done callback. getAllWords
 * and search share parseList to read the "data" field. addWord and addWords read the reply's
 * success flags, while editWord looks only at whether the request went through. Input refused here
 * never sends a request: refuseLater answers false on a later pass of the event loop, so done
 * still runs after the call has returned, as it would for a real reply.
 */
#include "api/words.h"

#include "api/api_interface.h"
#include "api/word_list_reader.h"
#include "core/languages.h"

#include <QPointer>
#include <QTimer>

using Json = nlohmann::ordered_json;

// done(false) later on the event loop, as if a request had been answered, so
// callers that chain requests never recurse.
static void refuseLater(QObject *context, Words::SaveDone done)
{
    // The QPointer notices if context is destroyed before the timer fires; hadContext tells a null
    // context, which is always answered, from one that has since gone, which is not.
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    // A zero-interval single shot runs once control is back in the event loop, never inside the
    // caller's own call.
    QTimer::singleShot(0, [guard, hadContext, done = std::move(done)] {
        if (done && (!hadContext || guard))
            done(ParseResult<bool>::success(false));
    });
}

ParseResult<QList<WordModel>> Words::parseList(const Json &reply)
{
    // A missing or null "data" counts as an empty list, not a failure; any other value goes to
    // WordModel::listFromJson, which decides whether it holds words.
    const auto data = reply.find("data");
    if (data == reply.end() || data->is_null())
        return ParseResult<QList<WordModel>>::success({});
    return WordModel::listFromJson(*data);
}

void Words::getAllWords(QMap<QString, QString> parameters, QObject *context, ListDone done)
{
    // Each default is added only where the caller left the key out or gave a null QString; an
    // empty but non-null value such as "" is sent as given.
    const std::pair<const char *, const char *> defaults[] = {
        {"pageSize", "999999"}, {"orderBy", "_id"}, {"orderReverse", "false"}};
    for (const auto &[key, value] : defaults) {
        const QString name = QString::fromLatin1(key);
        if (!parameters.contains(name) || parameters.value(name).isNull())
            parameters.insert(name, QString::fromLatin1(value));
    }
    // Both readers go to getList: WordListReader::read for the raw reply and parseList for a
    // parsed JSON reply.
    ApiInteface::getList<QList<WordModel>>(QStringLiteral("words"), parameters, context, WordListReader::read,
                                           parseList, std::move(done));
}

void Words::search(const QString &email, int page, int pageSize, const QString &search, QObject *context, ListDone done)
{
    // page and pageSize are sent as JSON strings, so page 2 goes out as "2".
    const Json body = {{"search", search.toStdString()},
                       {"email", email.toStdString()},
                       {"page", std::to_string(page)},
                       {"pageSize", std::to_string(pageSize)}};
    ApiInteface::post(body, QStringLiteral("search"), context, [done = std::move(done)](const ApiResult &result) {
        // The reply goes through the same parseList as getAllWords.
        done(result.parsed<QList<WordModel>>(parseList));
    });
}

void Words::addWord(const QString &from, const QString &meaning, const QString &setId, const QString &to,
                    const QString &word, const std::optional<QString> &image, QObject *context, SaveDone done)
{
    // Only empty strings are refused here; a word of spaces passes and is sent.
    if (word.isEmpty() || meaning.isEmpty()) {
        refuseLater(context, std::move(done));
        return;
    }
    // Word and meaning are lower-cased before sending, so "Apple" goes out as "apple".
    Json body = {{"word", word.toLower().toStdString()},
                 {"meaning", meaning.toLower().toStdString()},
                 {"set_id", setId.toStdString()},
                 {"from", LanguageCore::findFromCode(from, QStringLiteral("en")).code.toStdString()},
                 {"to", LanguageCore::findFromCode(to, QStringLiteral("fa")).code.toStdString()}};
    // A present but empty optional still adds "image" as an empty string; only std::nullopt leaves
    // the key out.
    if (image)
        body["image"] = image->toStdString();
    ApiInteface::post(body, QStringLiteral("words"), context, [done = std::move(done)](const ApiResult &result) {
        if (!done)
            return;
        if (!result.ok()) {
            done(ParseResult<bool>::failure(result.fault()));
            return;
        }
        // Only a JSON boolean true counts; a missing key, the string "true" or the number 1 all
        // give false.
        const auto success = result.value().find("success");
        done(ParseResult<bool>::success(success != result.value().end() && success->is_boolean()
                                        && success->get<bool>()));
    });
}

void Words::addWords(const QString &from, const QString &to, const QString &setId, const QList<WordPair> &pairs,
                     QObject *context, BatchDone done, const QStringList &images)
{
    // The language codes are looked up once and shared by every pair.
    const std::string fromCode = LanguageCore::findFromCode(from, QStringLiteral("en")).code.toStdString();
    const std::string toCode = LanguageCore::findFromCode(to, QStringLiteral("fa")).code.toStdString();
    Json words = Json::array();
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        Json word = {{"word", pairs.at(i).word.toLower().toStdString()},
                     {"meaning", pairs.at(i).meaning.toLower().toStdString()},
                     {"from", fromCode},
                     {"to", toCode}};
        // images.value(i) gives an empty string past the end, so a list of images shorter than
        // pairs leaves the later pairs without "image".
        if (!images.value(i).isEmpty())
            word["image"] = images.at(i).toStdString();
        words.push_back(std::move(word));
    }
    const Json body = {{"set_id", setId.toStdString()}, {"words", std::move(words)}};
    // count is captured so the reply can be checked against the number of pairs sent.
    const qsizetype count = pairs.size();
    ApiInteface::post(
        body, QStringLiteral("words/batch"), context, [count, done = std::move(done)](const ApiResult &result) {
            if (!done)
                return;
            if (!result.ok()) {
                done(ParseResult<QList<bool>>::failure(result.fault()));
                return;
            }
            const auto data = result.value().find("data");
            // Example: three pairs answered with a two-item "data" fail with kind Data rather than
            // leaving the caller to guess which pair is missing.
            if (data == result.value().end() || !data->is_array() || qsizetype(data->size()) != count) {
                done(ParseResult<QList<bool>>::failure(Failure{QStringLiteral("type error: not one item per word"),
                                                               Failure::Kind::Data, result.status()}));
                return;
            }
            QList<bool> stored;
            stored.reserve(count);
            for (const Json &item : *data) {
                // A single non-object item fails the whole batch, and the flags already collected
                // are dropped.
                if (!item.is_object()) {
                    done(ParseResult<QList<bool>>::failure(Failure{
                        QStringLiteral("type error: an item is not an object"), Failure::Kind::Data, result.status()}));
                    return;
                }
                const auto success = item.find("success");
                // The same rule as addWord: true only for a boolean true "success".
                stored.append(success != item.end() && success->is_boolean() && success->get<bool>());
            }
            done(ParseResult<QList<bool>>::success(std::move(stored)));
        });
}

void Words::editWord(const QString &from, const QString &id, const QString &image, const QString &meaning,
                     const QString &setId, const QString &to, const QString &word, QObject *context, SaveDone done)
{
    Q_UNUSED(from);
    Q_UNUSED(to);
    if (word.isEmpty() || meaning.isEmpty()) {
        refuseLater(context, std::move(done));
        return;
    }
    // Unlike addWord, word and meaning keep their case here, and "image" is always sent, even when
    // it is empty.
    const Json body = {{"word", word.toStdString()},
                       {"meaning", meaning.toStdString()},
                       {"set_id", setId.toStdString()},
                       {"image", image.toStdString()}};
    ApiInteface::post(body, QStringLiteral("words/") + id, context, [done = std::move(done)](const ApiResult &result) {
        if (!done)
            return;
        // Any ok result gives true; the reply's body is not read.
        if (result.ok())
            done(ParseResult<bool>::success(true));
        else
            done(ParseResult<bool>::failure(result.fault()));
    });
}

void Words::remove(const QString &id, QObject *context, std::function<void(const ApiResult &)> done)
{
    // The delete goes out as a GET with the id in the path, and done receives the raw ApiResult.
    ApiInteface::get(QStringLiteral("words/delete/") + id, context, std::move(done));
}
