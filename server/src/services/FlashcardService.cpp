#include "services/FlashcardService.h"

#include "repository/FlashcardRepository.h"
#include "services/Ownership.h"
#include "services/ServiceError.h"
#include "util/Clock.h"

namespace vocaby {

FlashcardService::Page FlashcardService::list(const Caller &caller, const std::optional<std::string> &setId,
                                              const std::optional<bool> &passed, const PageRequest &page) {
    auto tx = db_.begin(false);
    if (setId) Ownership::ownSet(*tx, caller, *setId);
    FlashcardRepository results(*tx);
    FlashcardRepository::Filter filter{caller.userId, setId, passed};
    Page out{results.list(filter, page), results.count(filter)};
    tx->commit();
    return out;
}

FlashcardResult FlashcardService::record(const Caller &caller, const std::string &setId, const std::string &wordId,
                                         bool passed) {
    auto tx = db_.begin(true);
    Ownership::requireOwnSet(*tx, caller, setId);
    Word word = Ownership::ownWord(*tx, caller, wordId);
    if (word.setId != setId) throw ServiceError::notFound("error.word.notfound");
    FlashcardResult result = FlashcardRepository(*tx).record(caller.userId, setId, wordId, passed, Clock::nowMillis());
    tx->commit();
    return result;
}

std::int64_t FlashcardService::resetSet(const Caller &caller, const std::string &setId) {
    auto tx = db_.begin(true);
    Ownership::ownSet(*tx, caller, setId);
    std::int64_t removed = FlashcardRepository(*tx).removeBySet(setId);
    tx->commit();
    return removed;
}

} // namespace vocaby
