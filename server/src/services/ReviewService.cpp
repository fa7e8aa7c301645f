#include "services/ReviewService.h"

#include "repository/AnswerUndoRepository.h"
#include "repository/FlashcardRepository.h"
#include "repository/ReviewRepository.h"
#include "repository/ReviewSettingsRepository.h"
#include "repository/StatisticsRepository.h"
#include "services/Ownership.h"
#include "services/ServiceError.h"
#include "util/Clock.h"

#include <algorithm>

namespace vocaby {

Json ReviewService::Counts::toJson() const
{
    Json list = Json::array();
    for (const SetCount &s : sets)
        list.push_back({{"set_id", s.setId}, {"due", s.due}, {"new", s.fresh}});
    Json j = Json::object();
    j["today"] = StudyDay::label(today);
    j["time_zone"] = settings.timeZone;
    j["due"] = due;
    j["new"] = fresh;
    j["new_per_day"] = settings.newPerDay;
    j["new_today"] = newToday;
    j["sets"] = std::move(list);
    return j;
}

StudyDay ReviewService::studyDay(const ReviewSettings &settings, const std::optional<StudyDay> &zone) const
{
    if (zone)
        return *zone;
    return StudyDay::zone(settings.timeZone).value_or(StudyDay::utc());
}

std::int64_t ReviewService::newLeft(DbTransaction &tx, const std::string &userId, const ReviewSettings &settings,
                                    std::int64_t today) const
{
    return std::max<std::int64_t>(0, settings.newPerDay - ReviewRepository(tx).firstAnsweredOn(userId, today));
}

Json ReviewService::recordAnswer(DbTransaction &tx, const std::string &userId, const Word &word, bool passed,
                                 std::int64_t nowMillis, const std::optional<StudyDay> &zone,
                                 const std::string &answerId, const std::optional<FlashcardResult> &resultBefore)
{
    ReviewSettingsRepository settingsRepo(tx);
    ReviewSettings settings = settingsRepo.get(userId);
    if (zone && zone->name() != settings.timeZone) {
        settings.timeZone = zone->name();
        settingsRepo.save(userId, settings);
    }
    std::int64_t today = studyDay(settings, zone).dayOf(nowMillis);
    ReviewRepository states(tx);
    std::optional<ReviewState> before = states.find(word.id);
    ReviewState after = fsrs_.answer(before, today, passed, settings.desiredRetention);
    states.save(word.id, userId, word.setId, after);
    AnswerUndoRepository(tx).save({userId, answerId, word.id, word.setId, passed, resultBefore, before});
    return ReviewState::toJson(&after, today);
}

ReviewService::Counts ReviewService::counts(const Caller &caller, const std::optional<StudyDay> &zone)
{
    auto tx = db_.begin(false);
    Counts out;
    out.settings = ReviewSettingsRepository(*tx).get(caller.userId);
    if (zone)
        out.settings.timeZone = zone->name();
    out.today = studyDay(out.settings, zone).dayOf(Clock::nowMillis());
    out.newToday = ReviewRepository(*tx).firstAnsweredOn(caller.userId, out.today);
    std::int64_t left = std::max<std::int64_t>(0, out.settings.newPerDay - out.newToday);
    std::int64_t unseen = 0;
    // With today's cap reached, the words never answered need no counting.
    for (const auto &set : ReviewRepository(*tx).countsBySet(db_.kind(), caller.userId, out.today, left > 0)) {
        out.due += set.due;
        unseen += set.unseen;
        std::int64_t fresh = std::min(set.unseen, left);
        if (set.due > 0 || fresh > 0)
            out.sets.push_back({set.setId, set.due, fresh});
    }
    out.fresh = std::min(unseen, left);
    tx->commit();
    return out;
}

std::int64_t ReviewService::eachDue(const Caller &caller, const std::optional<std::string> &setId,
                                    const std::optional<StudyDay> &zone, const PageRequest &page, const Visit &visit)
{
    auto tx = db_.begin(false);
    if (setId)
        Ownership::requireOwnSet(*tx, caller, *setId);
    ReviewSettings settings = ReviewSettingsRepository(*tx).get(caller.userId);
    std::int64_t today = studyDay(settings, zone).dayOf(Clock::nowMillis());
    ReviewRepository states(*tx);
    std::int64_t due = states.countDue(caller.userId, setId, today);
    std::int64_t left = newLeft(*tx, caller.userId, settings, today);
    std::int64_t fresh = left > 0 ? states.countUnseen(caller.userId, setId, left) : 0;

    std::int64_t offset = page.offset();
    std::int64_t room = page.pageSize;
    if (offset < due) {
        states.eachDue(caller.userId, setId, today, std::min(room, due - offset), offset,
                       [&](const WordView &word, const ReviewState &state) {
                           --room;
                           visit(word, &state, today);
                       });
    }
    std::int64_t freshOffset = std::max<std::int64_t>(0, offset - due);
    if (room > 0 && freshOffset < fresh) {
        states.eachUnseen(caller.userId, setId, std::min(room, fresh - freshOffset), freshOffset,
                          [&](const WordView &word) { visit(word, nullptr, today); });
    }
    tx->commit();
    return due + fresh;
}

Json ReviewService::undo(const Caller &caller)
{
    auto tx = db_.begin(true);
    std::optional<AnswerUndo> undo = AnswerUndoRepository(*tx).take(caller.userId);
    if (!undo)
        throw ServiceError::notFound("error.undo.none");
    FlashcardRepository(*tx).restore(undo->wordId, undo->resultBefore, undo->answerId);
    ReviewRepository states(*tx);
    if (undo->stateBefore)
        states.save(undo->wordId, caller.userId, undo->setId, *undo->stateBefore);
    else
        states.remove(undo->wordId);
    ReviewSettings settings = ReviewSettingsRepository(*tx).get(caller.userId);
    std::int64_t today = studyDay(settings, std::nullopt).dayOf(Clock::nowMillis());
    tx->commit();

    Json j = Json::object();
    j["answer"] = {
        {"_id", undo->answerId}, {"set_id", undo->setId}, {"word_id", undo->wordId}, {"passed", undo->passed}};
    j["result"] = undo->resultBefore ? undo->resultBefore->toJson() : Json(nullptr);
    j["review"] = ReviewState::toJson(undo->stateBefore ? &*undo->stateBefore : nullptr, today);
    return j;
}

ReviewSettings ReviewService::settings(const Caller &caller)
{
    auto tx = db_.begin(false);
    ReviewSettings settings = ReviewSettingsRepository(*tx).get(caller.userId);
    tx->commit();
    return settings;
}

ReviewSettings ReviewService::changeSettings(const Caller &caller, const SettingsChange &change)
{
    auto tx = db_.begin(true);
    ReviewSettingsRepository repo(*tx);
    ReviewSettings settings = repo.get(caller.userId);
    if (change.timeZone)
        settings.timeZone = *change.timeZone;
    if (change.newPerDay)
        settings.newPerDay = *change.newPerDay;
    bool retentionChanged = change.desiredRetention && *change.desiredRetention != settings.desiredRetention;
    if (change.desiredRetention)
        settings.desiredRetention = *change.desiredRetention;
    repo.save(caller.userId, settings);
    if (retentionChanged) {
        // The intervals follow the new retention from each word's last answer on.
        ReviewRepository states(*tx);
        std::vector<std::pair<std::string, std::int64_t>> due;
        states.eachOfUser(caller.userId, [&](const std::string &wordId, const std::string &, const ReviewState &s) {
            due.emplace_back(wordId, s.lastDay + fsrs_.intervalDays(s.stability, settings.desiredRetention));
        });
        for (const auto &[wordId, day] : due)
            states.setDueDay(wordId, day);
    }
    tx->commit();
    return settings;
}

StudyHistory ReviewService::history(const Caller &caller, const std::optional<StudyDay> &zone)
{
    auto tx = db_.begin(false);
    ReviewSettings settings = ReviewSettingsRepository(*tx).get(caller.userId);
    StudyDay calendar = studyDay(settings, zone);
    StudyHistory out;
    out.timeZone = calendar.name();
    out.today = calendar.dayOf(Clock::nowMillis());
    const std::int64_t firstRetentionDay = out.today - StudyHistory::retentionDays + 1;
    std::string word;
    std::optional<ReviewState> state;
    StatisticsRepository(*tx).eachAnswer(caller.userId, [&](std::string_view wordId, bool passed, std::int64_t at) {
        if (wordId != word) {
            word = wordId;
            state.reset();
        }
        std::int64_t day = calendar.dayOf(at);
        out.count(day, passed);
        if (state && day > state->lastDay && day >= state->dueDay && day >= firstRetentionDay && day <= out.today) {
            ++out.reviews;
            if (passed)
                ++out.reviewsPassed;
        }
        state = fsrs_.answer(state, day, passed, settings.desiredRetention);
    });
    tx->commit();
    return out;
}

void ReviewService::seedFromHistory(DbTransaction &tx)
{
    struct Replayed
    {
        std::string wordId, userId, setId;
        std::optional<ReviewState> state;
    };
    Fsrs fsrs;
    StudyDay utc = StudyDay::utc();
    std::vector<Replayed> words;
    tx.each("SELECT a.word_id, w.user_id, w.set_id, a.passed, a.answered_at FROM answers a"
            " JOIN words w ON w.id = a.word_id ORDER BY a.word_id, a.answered_at, a.id",
            {}, [&](const RowView &row) {
                if (words.empty() || words.back().wordId != row.text(0))
                    words.push_back({std::string(row.text(0)), std::string(row.text(1)), std::string(row.text(2)), {}});
                Replayed &w = words.back();
                w.state = fsrs.answer(w.state, utc.dayOf(row.integer(4)), row.integer(3) != 0, Fsrs::defaultRetention);
            });
    ReviewRepository states(tx);
    for (const Replayed &w : words)
        states.save(w.wordId, w.userId, w.setId, *w.state);
}

} // namespace vocaby
