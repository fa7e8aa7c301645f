/*
 * Serves a learner's flashcard answers: listing and counting stored results, recording one answer,
 * and clearing a set's results. Each method opens its own transaction, runs the ownership checks
 * inside it before touching the repositories, and commits only as its last step, so an ownership
 * error thrown midway leaves nothing committed.
 */
#include "services/FlashcardService.h"

#include "repository/AnswerUndoRepository.h"
#include "repository/FlashcardRepository.h"
#include "services/ReviewService.h"
#include "services/Ownership.h"
#include "services/ServiceError.h"
#include "util/Clock.h"
#include "util/ObjectId.h"

namespace vocaby {

FlashcardService::Page FlashcardService::list(const Caller &caller, const std::optional<std::string> &setId,
                                              const std::optional<bool> &passed, const PageRequest &page)
{
    // Read-only transaction; the set is checked only when a set filter is given, otherwise the
    // caller's user id in the filter alone scopes the results.
    auto tx = db_.begin(false);
    if (setId)
        Ownership::ownSet(*tx, caller, *setId);
    FlashcardRepository results(*tx);
    FlashcardRepository::Filter filter{caller.userId, setId, passed};
    Page out{results.list(filter, page), results.count(filter)};
    tx->commit();
    return out;
}

FlashcardService::Recorded FlashcardService::record(const Caller &caller, const std::string &setId,
                                                    const std::string &wordId, bool passed,
                                                    const std::optional<StudyDay> &zone)
{
    auto tx = db_.begin(true);
    Ownership::requireOwnSet(*tx, caller, setId);
    Word word = Ownership::ownWord(*tx, caller, wordId);
    // A word the caller owns but that belongs to another set is reported as not found.
    if (word.setId != setId)
        throw ServiceError::notFound("error.word.notfound");
    FlashcardRepository results(*tx);
    // The result before this answer is read first, since the review step receives it together with
    // the new answer.
    std::optional<FlashcardResult> before = results.find(wordId);
    // One generated id goes to both the stored result and the review step, tying the two records
    // of this answer together.
    std::string answerId = ObjectId::generate();
    std::int64_t now = Clock::nowMillis();
    Recorded out{results.record(caller.userId, setId, wordId, passed, now, answerId), Json()};
    out.review = review_.recordAnswer(*tx, caller.userId, word, passed, now, zone, answerId, before);
    tx->commit();
    return out;
}

std::int64_t FlashcardService::resetSet(const Caller &caller, const std::string &setId)
{
    auto tx = db_.begin(true);
    Ownership::ownSet(*tx, caller, setId);
    std::int64_t removed = FlashcardRepository(*tx).removeBySet(setId);
    AnswerUndoRepository(*tx).clear(caller.userId); // it would bring a removed result back
    tx->commit();
    return removed;
}

} // namespace vocaby
