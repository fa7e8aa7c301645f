/*
 * Declares the session store over a DbTransaction, held by reference and used for every call;
 * Found carries the user id, email and last use time of a live session.
 */
#pragma once
#include "repository/Database.h"

namespace vocaby {

// Sessions are stored only as the SHA-256 of their token.
class SessionRepository
{
public:
    struct Found
    {
        std::string userId;
        std::string email;
        std::int64_t lastUsedAt;
    };
    explicit SessionRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    void create(const std::string &tokenHash, const std::string &userId, std::int64_t now, std::int64_t expiresAt);
    std::optional<Found> find(const std::string &tokenHash, std::int64_t now);
    void touch(const std::string &tokenHash, std::int64_t now, std::int64_t expiresAt);
    void remove(const std::string &tokenHash);
    void removeAllFor(const std::string &userId);
    void removeExpired(std::int64_t now);

private:
    DbTransaction &tx_;
};

} // namespace vocaby
