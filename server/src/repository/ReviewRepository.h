#pragma once
#include "records/ReviewState.h"
#include "records/WordView.h"
#include "repository/Database.h"

#include <functional>

namespace vocaby {

// The memory state of each answered word (table review_states) and the lists and counts
// of due and never-answered words read from it.
class ReviewRepository
{
public:
    struct SetCounts
    {
        std::string setId;
        std::int64_t due = 0;    // answered words due on or before the day
        std::int64_t unseen = 0; // words never answered
    };
    using DueVisit = std::function<void(const WordView &, const ReviewState &)>;
    using UnseenVisit = std::function<void(const WordView &)>;
    using StateVisit = std::function<void(const std::string &wordId, const std::string &setId, const ReviewState &)>;

    explicit ReviewRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    std::optional<ReviewState> find(const std::string &wordId);
    void save(const std::string &wordId, const std::string &userId, const std::string &setId, const ReviewState &state);
    void remove(const std::string &wordId);
    void moveWord(const std::string &wordId, const std::string &setId);
    void setDueDay(const std::string &wordId, std::int64_t dueDay);
    // Every state of a learner, in the order of the word ids.
    void eachOfUser(const std::string &userId, const StateVisit &visit);
    // Words a learner answered for the first time on `day`.
    std::int64_t firstAnsweredOn(const std::string &userId, std::int64_t day);
    // Own sets in the order of their ids (at least those with answered words, or with
    // `withUnseen` any words): the words due on or before `today`, and with `withUnseen`
    // those never answered (else 0).
    std::vector<SetCounts> countsBySet(Database::Kind kind, const std::string &userId, std::int64_t today,
                                       bool withUnseen);
    std::int64_t countDue(const std::string &userId, const std::optional<std::string> &setId, std::int64_t today);
    // Words never answered, counted up to `cap` (the scan stops there).
    std::int64_t countUnseen(const std::string &userId, const std::optional<std::string> &setId, std::int64_t cap);
    // Words due on or before `today`, the longest overdue first (then by id).
    void eachDue(const std::string &userId, const std::optional<std::string> &setId, std::int64_t today,
                 std::int64_t limit, std::int64_t offset, const DueVisit &visit);
    // Words never answered, in the order they were added.
    void eachUnseen(const std::string &userId, const std::optional<std::string> &setId, std::int64_t limit,
                    std::int64_t offset, const UnseenVisit &visit);

    // A stability or difficulty as stored: the shortest text that reads back as the same double.
    static std::string numberText(double value);
    static double parseNumber(std::string_view text);

private:
    DbTransaction &tx_;
};

} // namespace vocaby
