#pragma once
#include "records/ReviewSettings.h"
#include "repository/Database.h"

namespace vocaby {

// Scheduling settings per learner (table review_settings); the defaults for one who set none.
class ReviewSettingsRepository
{
public:
    explicit ReviewSettingsRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    ReviewSettings get(const std::string &userId);
    void save(const std::string &userId, const ReviewSettings &settings);

private:
    DbTransaction &tx_;
};

} // namespace vocaby
