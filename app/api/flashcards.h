#pragma once

#include "api/api_result.h"
#include "app_global.h"
#include "models/flashcard_model.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

// Flashcard results on the server: read a set's results, record an answer,
// reset a set. Callbacks run later, once, and are skipped when the context
// object is gone.
class APP_EXPORT Flashcards
{
public:
    using ListDone = std::function<void(const ParseResult<QList<FlashcardModel>> &)>;

    // GET "flashcards" with the parameters, plus "pageSize" = "999999" unless
    // the caller gives a non-empty one. A reply without a "data" array gives
    // the empty list; it fails when the request fails or a record in "data"
    // is broken.
    static void getAllWords(QMap<QString, QString> parameters, QObject *context, ListDone done);
    // POST "flashcards" with {"set_id", "word_id", "passed" (a JSON boolean),
    // "time_zone" (LocalTimeZone: the server counts study days in it)}.
    static void setPassed(const QString &setId, const QString &wordId, bool passed, QObject *context = nullptr,
                          std::function<void(const ApiResult &)> done = {});
    // GET "flashcards/delete_set/" + setId: the server forgets every result of
    // the set.
    static void resetFlashcard(const QString &setId, QObject *context,
                               std::function<void(const ApiResult &)> done = {});
};
