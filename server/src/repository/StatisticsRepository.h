#pragma once
#include "records/Statistics.h"
#include "repository/Database.h"

namespace vocaby {

class StatisticsRepository {
public:
    explicit StatisticsRepository(DbTransaction &tx) : tx_(tx) {}
    // Totals, and per day since `firstDay` (YYYY-MM-DD) the words whose last
    // answer of that day was "I know" (memorised) or "I dont know" (failed).
    Statistics forUser(const std::string &userId, const std::string &firstDay);

private:
    DbTransaction &tx_;
};

} // namespace vocaby
