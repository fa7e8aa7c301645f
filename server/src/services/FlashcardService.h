#pragma once
#include "records/FlashcardResult.h"
#include "records/Paging.h"
#include "repository/Database.h"
#include "services/Caller.h"

namespace vocaby {

class FlashcardService {
public:
    struct Page {
        std::vector<FlashcardResult> results;
        std::int64_t total = 0;
    };
    explicit FlashcardService(Database &db) : db_(db) {}
    Page list(const Caller &caller, const std::optional<std::string> &setId, const std::optional<bool> &passed,
              const PageRequest &page);
    FlashcardResult record(const Caller &caller, const std::string &setId, const std::string &wordId, bool passed);
    std::int64_t resetSet(const Caller &caller, const std::string &setId);

private:
    Database &db_;
};

} // namespace vocaby
