#pragma once
#include "repository/Database.h"

namespace vocaby {

// Single-use, expiring tokens of activation and password-reset links (stored hashed).
class AccountTokenRepository
{
public:
    explicit AccountTokenRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    void create(const std::string &tokenHash, const std::string &userId, const std::string &purpose,
                std::int64_t expiresAt);
    // The owner of a live token, without using it up.
    std::optional<std::string> peek(const std::string &tokenHash, const std::string &purpose, std::int64_t now);
    // Marks the token used; the owner when it was live.
    std::optional<std::string> consume(const std::string &tokenHash, const std::string &purpose, std::int64_t now);
    void invalidateAll(const std::string &userId, const std::string &purpose);

private:
    DbTransaction &tx_;
};

} // namespace vocaby
