#pragma once

#include "api/api_result.h"
#include "app_global.h"
#include "models/parse_result.h"
#include "models/word_model.h"
#include "models/word_pair.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Endpoints of words. Stateless; each operation sends at most one request
// through ApiInteface and calls done once, later, on the event loop (skipped
// when context is gone).
class APP_EXPORT Words
{
public:
    using ListDone = std::function<void(const ParseResult<QList<WordModel>> &)>;
    // The operation's boolean, or the failure text of a refused or broken POST.
    using SaveDone = std::function<void(const ParseResult<bool> &)>;

    // GET "words" with the caller's parameters; "pageSize" = "999999",
    // "orderBy" = "_id" and "orderReverse" = "false" are added unless given.
    // A reply without "data" (or a null one) gives the empty list; "data"
    // that is not a list of words fails. A long list is read off the UI
    // thread, straight from the reply's bytes (WordListReader).
    static void getAllWords(QMap<QString, QString> parameters, QObject *context, ListDone done);
    // POST "search" with {"search", "email", "page", "pageSize"}: one page of
    // the user's words, across sets, that match the text.
    static void search(const QString &email, int page, int pageSize, const QString &search, QObject *context,
                       ListDone done);
    // POST "words" with word and meaning in lower case, set_id, and the
    // languages found in the catalogue (unknown codes become "en" and "fa");
    // "image" only when an image is given, even an empty one. Gives the
    // reply's "success" (false when missing). An empty word or meaning gives
    // false without a request.
    static void addWord(const QString &from, const QString &meaning, const QString &setId, const QString &to,
                        const QString &word, const std::optional<QString> &image, QObject *context, SaveDone done);
    // One flag per pair of addWords, in order: whether the server stored it.
    using BatchDone = std::function<void(const ParseResult<QList<bool>> &)>;
    // POST "words/batch" with set_id and the pairs as the words of POST
    // "words" (word and meaning in lower case, the languages found in the
    // catalogue, "image" only where images holds a non-empty address for
    // the pair at the same place): the server stores them in this order in one
    // transaction and refuses each one on its own (an empty word or meaning
    // too). Gives one flag per pair (true: stored); a reply without one item
    // object per pair fails with kind Data.
    static void addWords(const QString &from, const QString &to, const QString &setId, const QList<WordPair> &pairs,
                         QObject *context, BatchDone done, const QStringList &images = {});
    // POST "words/<id>" with word, meaning, set_id and image as given (no
    // change of case, no languages). Gives true once the server answered
    // with 200, whatever the reply says; an empty word or meaning gives false
    // without a request. from and to take no part.
    static void editWord(const QString &from, const QString &id, const QString &image, const QString &meaning,
                         const QString &setId, const QString &to, const QString &word, QObject *context, SaveDone done);
    // GET "words/delete/<id>".
    static void remove(const QString &id, QObject *context, std::function<void(const ApiResult &)> done = {});

    // The words of a list reply (see getAllWords).
    static ParseResult<QList<WordModel>> parseList(const nlohmann::ordered_json &reply);
};
