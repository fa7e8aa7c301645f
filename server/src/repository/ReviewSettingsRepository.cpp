/*
 * Loads and stores one learner's scheduling settings as a single upserted row; desired retention
 * is kept as text through the number helpers of ReviewRepository.
 */
#include "repository/ReviewSettingsRepository.h"

#include "repository/ReviewRepository.h"

namespace vocaby {

ReviewSettings ReviewSettingsRepository::get(const std::string &userId)
{
    ReviewSettings settings;
    // With no row the visitor never runs, and a default-constructed ReviewSettings is returned.
    tx_.each("SELECT time_zone, desired_retention, new_per_day FROM review_settings WHERE user_id = ?", {userId},
             [&settings](const RowView &row) {
                 settings.timeZone = std::string(row.text(0));
                 settings.desiredRetention = ReviewRepository::parseNumber(row.text(1));
                 settings.newPerDay = row.integer(2);
             });
    return settings;
}

void ReviewSettingsRepository::save(const std::string &userId, const ReviewSettings &s)
{
    // Upsert on user_id replaces all three settings at once.
    tx_.execute("INSERT INTO review_settings (user_id, time_zone, desired_retention, new_per_day) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (user_id) DO UPDATE SET time_zone = excluded.time_zone, "
                "desired_retention = excluded.desired_retention, new_per_day = excluded.new_per_day",
                {userId, s.timeZone, ReviewRepository::numberText(s.desiredRetention), s.newPerDay});
}

} // namespace vocaby
