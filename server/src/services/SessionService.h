#pragma once
#include "repository/Database.h"
#include "services/Caller.h"

namespace vocaby {

// Issues, checks and revokes session tokens, and recognises the client token.
// Tokens are random; only their SHA-256 reaches the database.
class SessionService
{
public:
    SessionService(Database &db, std::string clientToken);
    bool isClientToken(const std::string &bearer) const;
    std::optional<Caller> authenticate(const std::string &bearer);
    // Creates a session inside the caller's transaction; returns the token.
    std::string create(DbTransaction &tx, const std::string &userId);
    void revoke(const std::string &bearer);

    static constexpr std::int64_t lifetimeSeconds = 180LL * 24 * 3600;

private:
    Database &db_;
    std::string clientToken_;
};

} // namespace vocaby
