#pragma once
#include "repository/Database.h"

namespace vocaby {

// Push tokens of a user's devices, kept for the push hub.
class DeviceRepository
{
public:
    explicit DeviceRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    void upsert(const std::string &token, const std::string &userId, const std::optional<std::string> &deviceType,
                const std::optional<std::string> &language, std::int64_t now);

private:
    DbTransaction &tx_;
};

} // namespace vocaby
