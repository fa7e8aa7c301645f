#pragma once
#include "records/AnswerUndo.h"
#include "records/Paging.h"
#include "records/ReviewSettings.h"
#include "records/StudyHistory.h"
#include "records/Word.h"
#include "records/WordView.h"
#include "repository/Database.h"
#include "services/Caller.h"
#include "services/Fsrs.h"
#include "util/StudyDay.h"

#include <functional>

namespace vocaby {

// Spaced review: keeps each answered word's memory state with FSRS-6, counts and lists
// the words due on the learner's study day (plus new words up to a daily cap), takes the
// last answer back, and holds the learner's scheduling settings.
class ReviewService
{
public:
    struct SetCount
    {
        std::string setId;
        std::int64_t due = 0;
        std::int64_t fresh = 0; // new words the review would bring today
    };
    struct Counts
    {
        std::int64_t today = 0;
        ReviewSettings settings;
        std::int64_t due = 0;
        std::int64_t fresh = 0;
        std::int64_t newToday = 0; // words answered for the first time today
        std::vector<SetCount> sets;
        Json toJson() const;
    };
    struct SettingsChange
    {
        std::optional<std::string> timeZone;
        std::optional<double> desiredRetention;
        std::optional<std::int64_t> newPerDay;
    };
    // A listed word and its state (none: a new word) on study day `today`.
    using Visit = std::function<void(const WordView &, const ReviewState *state, std::int64_t today)>;

    explicit ReviewService(Database &db, Fsrs fsrs = Fsrs())
        : db_(db)
        , fsrs_(fsrs)
    {}

    // Inside the transaction of an answer (FlashcardService): the word's state after it and
    // what takes it back; the time zone, when the client sent one, is kept as the learner's.
    // Returns the state as the answer's reply shows it.
    Json recordAnswer(DbTransaction &tx, const std::string &userId, const Word &word, bool passed,
                      std::int64_t nowMillis, const std::optional<StudyDay> &zone, const std::string &answerId,
                      const std::optional<FlashcardResult> &resultBefore);
    // Due and new words per own set and in total for the learner's study day (in `zone` when given).
    Counts counts(const Caller &caller, const std::optional<StudyDay> &zone);
    // One page of a set's (or every set's) due words, the longest overdue first, then new words
    // up to what is left of today's cap. Returns the number of all of them.
    std::int64_t eachDue(const Caller &caller, const std::optional<std::string> &setId,
                         const std::optional<StudyDay> &zone, const PageRequest &page, const Visit &visit);
    // Takes the learner's last answer back: its result, history entry and memory state are
    // as they were before it. 404 "error.undo.none" when there is nothing to take back.
    Json undo(const Caller &caller);
    ReviewSettings settings(const Caller &caller);
    // The learner's answers over their study days (in `zone` when given). A due review is
    // the first answer of a study day later than the word's last one, on or after its due
    // day, as its answers replayed in order with the learner's zone and retention give it.
    StudyHistory history(const Caller &caller, const std::optional<StudyDay> &zone);
    ReviewSettings changeSettings(const Caller &caller, const SettingsChange &change);

    // Migration: each answered word's state from its answers in order (study days in UTC,
    // the default retention).
    static void seedFromHistory(DbTransaction &tx);

private:
    StudyDay studyDay(const ReviewSettings &settings, const std::optional<StudyDay> &zone) const;
    std::int64_t newLeft(DbTransaction &tx, const std::string &userId, const ReviewSettings &settings,
                         std::int64_t today) const;

    Database &db_;
    Fsrs fsrs_;
};

} // namespace vocaby
