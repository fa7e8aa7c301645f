/*
 * Records a push device token for a user, creating it or updating the existing row for that token.
 */
#include "repository/DeviceRepository.h"

namespace vocaby {

void DeviceRepository::upsert(const std::string &token, const std::string &userId,
                              const std::optional<std::string> &deviceType, const std::optional<std::string> &language,
                              std::int64_t now)
{
    // On insert an absent type or language is stored as an empty text; on conflict an absent one
    // keeps the stored value, and the token moves to this user. Both values are bound twice
    // because each ? takes its own parameter.
    tx_.execute("INSERT INTO devices (token, user_id, device_type, language, updated_at) "
                "VALUES (?, ?, COALESCE(?, ''), COALESCE(?, ''), ?) "
                "ON CONFLICT (token) DO UPDATE SET user_id = excluded.user_id, "
                "device_type = COALESCE(?, devices.device_type), language = COALESCE(?, devices.language), "
                "updated_at = excluded.updated_at",
                {token, userId, deviceType, language, now, deviceType, language});
}

} // namespace vocaby
