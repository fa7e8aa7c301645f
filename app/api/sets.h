#pragma once

#include "api/api_result.h"
#include "app_global.h"
#include "models/ai_responce_model.h"
#include "models/paging_model.h"
#include "models/parse_result.h"
#include "models/set_model.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Endpoints of word sets. Stateless; each operation sends one request through
// ApiInteface and calls done once, on the event loop (skipped when context is
// gone). Body values are all JSON texts, "is_public" too.
class APP_EXPORT Sets
{
public:
    struct List
    {
        QList<SetModel> data;
        std::optional<PagingModel> paging; // none for the sets of a folder
    };
    using ListDone = std::function<void(const ParseResult<List> &)>;
    using Done = std::function<void(const ApiResult &)>;

    // GET "sets" with the parameters, "pageSize" = "999999" added unless
    // given. Fails when "data" is not a list of valid sets or "paging" is
    // not an object.
    static void getAllSets(QMap<QString, QString> query, QObject *context, ListDone done);
    // POST "sets": title, description, email, is_public "false", from, to,
    // and folder only when folderId is not empty.
    static void addSet(const QString &title, const QString &description, const QString &email, const QString &from,
                       const QString &to, const QString &folderId, QObject *context, Done done);
    // POST "sets/<id>": title, description, email, from, to, is_public.
    static void updateSet(const SetModel &set, QObject *context, Done done);
    // GET "sets/delete/<id>".
    static void deleteSet(const QString &id, QObject *context, Done done);
    // POST "sets/copy/<id>" with the e-mail of the receiving user.
    static void copySet(const QString &id, const QString &email, QObject *context, Done done);

    // POST "ai/content/<setId>" with {"email", "from_word": false, "ln"}: a
    // study text about the set. Fails when the request fails or the reply
    // has no boolean "success".
    static void aiContent(const QString &email, const QString &ln, const QString &setId, QObject *context,
                          std::function<void(const ParseResult<AiResponceModel> &)> done);

    // The list of a reply's "data" (shared with the folder endpoints).
    static ParseResult<QList<SetModel>> parseSets(const nlohmann::ordered_json &list);
    static ParseResult<List> parseList(const nlohmann::ordered_json &reply);
    // The caller's query with "pageSize" = "999999" unless it holds one.
    static QMap<QString, QString> wholeList(QMap<QString, QString> query);
};
