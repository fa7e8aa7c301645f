#pragma once
#include "records/Statistics.h"
#include "repository/Database.h"

#include <functional>
#include <string_view>

namespace vocaby {

class StatisticsRepository
{
public:
    explicit StatisticsRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    // Totals, and per day since `firstDay` (YYYY-MM-DD) the words whose last
    // answer of that day was "I know" (memorised) or "I dont know" (failed).
    Statistics forUser(const std::string &userId, const std::string &firstDay);
    // Every answer of a learner: word, "I know" or not, and when (milliseconds), by word
    // and then in the order given.
    void eachAnswer(const std::string &userId,
                    const std::function<void(std::string_view wordId, bool passed, std::int64_t answeredAt)> &visit);

private:
    DbTransaction &tx_;
};

} // namespace vocaby
