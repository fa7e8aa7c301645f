/*
 * Builds the folder requests and reads their replies. The list and single-folder calls give
 * ApiInteface a parse function that turns the reply's "data" into models, while the writing calls
 * pass the caller's callback straight through and leave the reply unread. The folder list borrows
 * Sets::wholeList for its page size, and the sets of one folder are read with Sets::parseSets into
 * a Sets::List with no paging. Adding and editing share folderBody, and adding or removing a set
 * shares setIdBody, so those requests differ only by their body extras and path.
 */
#include "api/folders.h"

#include "api/api_interface.h"

using Json = nlohmann::ordered_json;

ParseResult<QList<FolderModel>> Folders::parseList(const Json &reply)
{
    // A reply without "data", or whose "data" is an object or null, fails here before any element
    // is read; an empty list passes and yields no folders.
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_array())
        return ParseResult<QList<FolderModel>>::failure(QStringLiteral("the reply has no \"data\" list"));
    // The leading :: reaches the free parseList template rather than this member of the same name,
    // and reads each element with FolderModel::fromJson.
    return ::parseList<FolderModel>(*data, &FolderModel::fromJson);
}

ParseResult<Sets::List> Folders::parseFolderSets(const Json &reply)
{
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_object())
        return ParseResult<Sets::List>::failure(QStringLiteral("the reply has no folder in \"data\""));
    // The sets sit one level down, in the folder object's "set_models", not in "data" itself.
    const auto models = data->find("set_models");
    if (models == data->end() || !models->is_array())
        return ParseResult<Sets::List>::failure(QStringLiteral("the folder has no \"set_models\" list"));
    auto sets = Sets::parseSets(*models);
    if (!sets.ok())
        return ParseResult<Sets::List>::failure(sets.error());
    // Paging stays empty because this reply carries none; that empty paging is what sets a
    // folder's sets apart from a page of Sets::getAllSets.
    return ParseResult<Sets::List>::success(Sets::List{std::move(sets.value()), std::nullopt});
}

void Folders::getAllFolders(QMap<QString, QString> query, QObject *context, ListDone done)
{
    // With no "pageSize" in the caller's query, wholeList asks the server for up to 999999 folders
    // in a single page.
    ApiInteface::get(
        QStringLiteral("folders"), Sets::wholeList(std::move(query)), context,
        [done = std::move(done)](const ApiResult &reply) { done(reply.parsed<QList<FolderModel>>(parseList)); });
}

void Folders::getSetsByFolderId(const QString &folderId, QObject *context, Sets::ListDone done)
{
    // The folder id is appended to the path as it is, with no check; an empty id requests
    // "folders/" alone.
    ApiInteface::get(QStringLiteral("folders/") + folderId, context, [done = std::move(done)](const ApiResult &reply) {
        done(reply.parsed<Sets::List>(parseFolderSets));
    });
}

static Json folderBody(const QString &title, const QString &image, const QString &email)
{
    Json body = Json::object();
    body["title"] = title.toStdString();
    body["image"] = image.toStdString();
    body["email"] = email.toStdString();
    return body;
}

void Folders::addNewFolder(const QString &title, const QString &image, const QString &email, QObject *context,
                           Done done)
{
    ApiInteface::post(folderBody(title, image, email), QStringLiteral("folders"), context, std::move(done));
}

void Folders::editFolder(const QString &folderId, const QString &title, const QString &image, const QString &email,
                         const QStringList &sets, QObject *context, Done done)
{
    Json body = folderBody(title, image, email);
    // The list is set before the loop, so an empty sets argument still sends "sets": [] rather
    // than leaving the member out.
    body["sets"] = Json::array();
    for (const QString &id : sets)
        body["sets"].push_back(id.toStdString());
    // Editing posts to the same path that getSetsByFolderId reads with a GET.
    ApiInteface::post(body, QStringLiteral("folders/") + folderId, context, std::move(done));
}

static Json setIdBody(const QString &setId)
{
    Json body = Json::object();
    body["set_id"] = setId.toStdString();
    return body;
}

void Folders::addSetToFolder(const QString &folderId, const QString &setId, QObject *context, Done done)
{
    ApiInteface::post(setIdBody(setId), QStringLiteral("folders/add_set/") + folderId, context, std::move(done));
}

void Folders::removeSetFromFolder(const QString &folderId, const QString &setId, QObject *context, Done done)
{
    ApiInteface::post(setIdBody(setId), QStringLiteral("folders/remove_set/") + folderId, context, std::move(done));
}

void Folders::deleteFolder(const QString &folderId, QObject *context, Done done)
{
    // Deletion is a GET to its own path, with no body.
    ApiInteface::get(QStringLiteral("folders/delete/") + folderId, context, std::move(done));
}
