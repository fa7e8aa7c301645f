/*
 * Gives a caller their own statistics, read in one transaction from the repository starting at a
 * day label `days - 1` days before now.
 */
#include "services/StatisticsService.h"

#include "repository/StatisticsRepository.h"
#include "services/ServiceError.h"
#include "util/Clock.h"

namespace vocaby {

Statistics StatisticsService::forUser(const Caller &caller, const std::string &userId)
{
    if (userId != caller.userId)
        throw ServiceError::forbidden();
    // With days = 30 the first day lies 29 days back, so today is the thirtieth day covered.
    std::string firstDay = Clock::dayLabel(Clock::nowSeconds() - static_cast<std::int64_t>(days - 1) * 86400);
    auto tx = db_.begin(false);
    Statistics s = StatisticsRepository(*tx).forUser(caller.userId, firstDay);
    tx->commit();
    return s;
}

} // namespace vocaby
