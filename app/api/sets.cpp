/*
 * Builds the set requests and reads the set list reply. getAllSets passes its query through
 * wholeList and reads the reply with parseList, which needs both a "data" list and a "paging"
 * object; parseSets, the per-element step, is shared with the folder reader. The add and update
 * bodies start from setBody and add the languages and "is_public" as text. The other write calls
 * send small bodies and pass the caller's callback straight to ApiInteface.
 */
#include "api/sets.h"

#include "api/api_interface.h"

using Json = nlohmann::ordered_json;

QMap<QString, QString> Sets::wholeList(QMap<QString, QString> query)
{
    const QString key = QStringLiteral("pageSize");
    // A key present with a null value counts as missing, so a null QString becomes "999999", while
    // an empty but non-null "" is kept as given.
    if (!query.contains(key) || query.value(key).isNull())
        query.insert(key, QStringLiteral("999999"));
    return query;
}

ParseResult<QList<SetModel>> Sets::parseSets(const Json &list)
{
    return ::parseList<SetModel>(list, &SetModel::fromJson);
}

ParseResult<Sets::List> Sets::parseList(const Json &reply)
{
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_array())
        return ParseResult<List>::failure(QStringLiteral("the reply has no \"data\" list"));
    // A failure from parseSets is returned unchanged, with no partial list.
    auto sets = parseSets(*data);
    if (!sets.ok())
        return ParseResult<List>::failure(sets.error());
    // Paging is read only after every set has parsed, and a missing "paging" fails even when
    // "data" is a valid list.
    const auto paging = reply.find("paging");
    if (paging == reply.end())
        return ParseResult<List>::failure(QStringLiteral("the reply has no \"paging\""));
    auto pagingModel = PagingModel::fromJson(*paging);
    if (!pagingModel.ok())
        return ParseResult<List>::failure(pagingModel.error());
    return ParseResult<List>::success(List{std::move(sets.value()), pagingModel.value()});
}

void Sets::getAllSets(QMap<QString, QString> query, QObject *context, ListDone done)
{
    ApiInteface::get(QStringLiteral("sets"), wholeList(std::move(query)), context,
                     [done = std::move(done)](const ApiResult &reply) { done(reply.parsed<List>(parseList)); });
}

static Json setBody(const QString &title, const QString &description, const QString &email)
{
    Json body = Json::object();
    body["title"] = title.toStdString();
    body["description"] = description.toStdString();
    body["email"] = email.toStdString();
    return body;
}

void Sets::addSet(const QString &title, const QString &description, const QString &email, const QString &from,
                  const QString &to, const QString &folderId, QObject *context, Done done)
{
    Json body = setBody(title, description, email);
    // New sets always start private, sent as the text "false" rather than a JSON boolean.
    body["is_public"] = "false";
    body["from"] = from.toStdString();
    body["to"] = to.toStdString();
    // With an empty folder id the "folder" member is left out entirely rather than sent empty.
    if (!folderId.isEmpty())
        body["folder"] = folderId.toStdString();
    ApiInteface::post(body, QStringLiteral("sets"), context, std::move(done));
}

void Sets::updateSet(const SetModel &set, QObject *context, Done done)
{
    Json body = setBody(set.title, set.description, set.email);
    // The languages are sent by their code, the same form addSet receives as from and to.
    body["from"] = set.from.code.toStdString();
    body["to"] = set.to.code.toStdString();
    // isPublic becomes the text "true" or "false", matching the form addSet sends.
    body["is_public"] = set.isPublic ? "true" : "false";
    ApiInteface::post(body, QStringLiteral("sets/") + set.id, context, std::move(done));
}

void Sets::deleteSet(const QString &id, QObject *context, Done done)
{
    // Deletion is a GET to its own path with no body, like Folders::deleteFolder.
    ApiInteface::get(QStringLiteral("sets/delete/") + id, context, std::move(done));
}

void Sets::aiContent(const QString &email, const QString &ln, const QString &setId, QObject *context,
                     std::function<void(const ParseResult<AiResponceModel> &)> done)
{
    Json body = Json::object();
    body["email"] = email.toStdString();
    // from_word is the only JSON boolean among the set request bodies; the others send text.
    body["from_word"] = false;
    body["ln"] = ln.toStdString();
    ApiInteface::post(body, QStringLiteral("ai/content/") + setId, context,
                      [done = std::move(done)](const ApiResult &result) {
                          // AiResponceModel::fromJson gets the whole reply, not just its "data".
                          done(result.parsed<AiResponceModel>(&AiResponceModel::fromJson));
                      });
}

void Sets::copySet(const QString &id, const QString &email, QObject *context, Done done)
{
    Json body = Json::object();
    // The copy body holds only the receiving e-mail; the set is named by the path.
    body["email"] = email.toStdString();
    ApiInteface::post(body, QStringLiteral("sets/copy/") + id, context, std::move(done));
}
