#pragma once
#include "records/Statistics.h"
#include "repository/Database.h"
#include "services/Caller.h"

namespace vocaby {

class StatisticsService
{
public:
    explicit StatisticsService(Database &db)
        : db_(db)
    {}
    // The caller's own statistics; the chart covers the last `days` calendar days.
    Statistics forUser(const Caller &caller, const std::string &userId);
    static constexpr int days = 30;

private:
    Database &db_;
};

} // namespace vocaby
