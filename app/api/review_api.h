#pragma once

#include "api/api_result.h"
#include "app_global.h"
#include "models/flashcard_model.h"
#include "models/parse_result.h"
#include "models/review_due_model.h"
#include "models/review_settings_model.h"
#include "models/study_history_model.h"
#include "models/word_model.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// Spaced review on the server: today's counts, the words to review, taking
// back the last answer. Every request names the learner's time zone
// (LocalTimeZone), so that "today" is the learner's day. Callbacks run once,
// later, and are skipped when the context object is gone.
class APP_EXPORT ReviewApi
{
public:
    // GET "review/due".
    static void due(QObject *context, std::function<void(const ParseResult<ReviewDueModel> &)> done);
    // GET "review/words" of one set (all sets when setId is empty), the whole
    // list in the server's order: the longest overdue first, then new words
    // up to today's cap.
    static void words(const QString &setId, QObject *context,
                      std::function<void(const ParseResult<QList<WordModel>> &)> done);
    // POST "review/undo": the learner's last answer taken back; gives that
    // answer ("_id", "set_id", "word_id", "passed"). Nothing to take back is
    // the refusal "error.undo.none".
    static void undo(QObject *context, std::function<void(const ParseResult<FlashcardModel> &)> done);
    // GET "review/history": the learner's answers per study day, streaks and
    // true retention.
    static void history(QObject *context, std::function<void(const ParseResult<StudyHistoryModel> &)> done);
    // GET "review/settings".
    static void settings(QObject *context, std::function<void(const ParseResult<ReviewSettingsModel> &)> done);
    // POST "review/settings" with both settings and the learner's time zone;
    // gives the settings as saved. Out of range is the refusal "error.validation".
    static void saveSettings(const ReviewSettingsModel &settings, QObject *context,
                             std::function<void(const ParseResult<ReviewSettingsModel> &)> done);
};
