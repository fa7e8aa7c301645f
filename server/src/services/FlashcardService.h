#pragma once
#include "records/FlashcardResult.h"
#include "records/Paging.h"
#include "repository/Database.h"
#include "services/Caller.h"
#include "util/StudyDay.h"

namespace vocaby {

class ReviewService;

class FlashcardService
{
public:
    struct Page
    {
        std::vector<FlashcardResult> results;
        std::int64_t total = 0;
    };
    struct Recorded
    {
        FlashcardResult result;
        Json review; // the word's memory state after the answer
    };
    FlashcardService(Database &db, ReviewService &review)
        : db_(db)
        , review_(review)
    {}
    Page list(const Caller &caller, const std::optional<std::string> &setId, const std::optional<bool> &passed,
              const PageRequest &page);
    // Stores the answer, its history entry and the word's new memory state in one transaction;
    // `zone` (when the client sent one) becomes the learner's time zone.
    Recorded record(const Caller &caller, const std::string &setId, const std::string &wordId, bool passed,
                    const std::optional<StudyDay> &zone);
    std::int64_t resetSet(const Caller &caller, const std::string &setId);

private:
    Database &db_;
    ReviewService &review_;
};

} // namespace vocaby
