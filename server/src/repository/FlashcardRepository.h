#pragma once
#include "records/FlashcardResult.h"
#include "records/Paging.h"
#include "repository/Database.h"

namespace vocaby {

class FlashcardRepository
{
public:
    struct Filter
    {
        std::string userId;
        std::optional<std::string> setId;
        std::optional<bool> passed;
    };
    explicit FlashcardRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    // Keeps one result per word (the last answer) and appends the answer to the history
    // under `answerId`.
    FlashcardResult record(const std::string &userId, const std::string &setId, const std::string &wordId, bool passed,
                           std::int64_t nowMillis, const std::string &answerId);
    // A word's result as stored (with its time).
    std::optional<FlashcardResult> find(const std::string &wordId);
    // Puts a word's result back as `before` was (none: removes it) and drops one answer
    // of the history: takes an answer back.
    void restore(const std::string &wordId, const std::optional<FlashcardResult> &before, const std::string &answerId);
    std::vector<FlashcardResult> list(const Filter &filter, const PageRequest &page);
    std::int64_t count(const Filter &filter);
    // Forgets the set's results; the answer history stays for the statistics.
    std::int64_t removeBySet(const std::string &setId);
    void removeByWord(const std::string &wordId);
    void moveAnswers(const std::string &wordId, const std::string &setId);

private:
    std::string where(const Filter &filter, SqlParams &params) const;
    DbTransaction &tx_;
};

} // namespace vocaby
