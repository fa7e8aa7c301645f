#pragma once

#include "api/api_result.h"
#include "api/sets.h"
#include "app_global.h"
#include "models/folder_model.h"
#include "models/parse_result.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Endpoints of folders. Stateless, like Sets.
class APP_EXPORT Folders
{
public:
    using ListDone = std::function<void(const ParseResult<QList<FolderModel>> &)>;
    using Done = std::function<void(const ApiResult &)>;

    // GET "folders" with the parameters, "pageSize" = "999999" added unless
    // given; fails when "data" is not a list of valid folders.
    static void getAllFolders(QMap<QString, QString> query, QObject *context, ListDone done);
    // GET "folders/<id>": the sets of the folder's "set_models" (no paging);
    // fails when "data" is not a folder with a "set_models" list.
    static void getSetsByFolderId(const QString &folderId, QObject *context, Sets::ListDone done);
    // POST "folders": title, image, email.
    static void addNewFolder(const QString &title, const QString &image, const QString &email, QObject *context,
                             Done done);
    // POST "folders/<id>": title, image, email, sets (a JSON list).
    static void editFolder(const QString &folderId, const QString &title, const QString &image, const QString &email,
                           const QStringList &sets, QObject *context, Done done);
    // POST "folders/add_set/<id>" and "folders/remove_set/<id>" with set_id.
    static void addSetToFolder(const QString &folderId, const QString &setId, QObject *context, Done done);
    static void removeSetFromFolder(const QString &folderId, const QString &setId, QObject *context, Done done);
    // GET "folders/delete/<id>".
    static void deleteFolder(const QString &folderId, QObject *context, Done done);

    static ParseResult<QList<FolderModel>> parseList(const nlohmann::ordered_json &reply);
    static ParseResult<Sets::List> parseFolderSets(const nlohmann::ordered_json &reply);
};
