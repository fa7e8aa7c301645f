#include "services/SessionService.h"

#include "repository/SessionRepository.h"
#include "util/Clock.h"
#include "util/Crypto.h"

namespace vocaby {

SessionService::SessionService(Database &db, std::string clientToken)
    : db_(db)
    , clientToken_(std::move(clientToken))
{}

bool SessionService::isClientToken(const std::string &bearer) const
{
    return !bearer.empty() && Crypto::constantTimeEquals(bearer, clientToken_);
}

std::optional<Caller> SessionService::authenticate(const std::string &bearer)
{
    if (bearer.size() < 20 || bearer.size() > 200)
        return std::nullopt;
    std::string hash = Crypto::sha256Hex(bearer);
    std::int64_t now = Clock::nowSeconds();
    std::optional<SessionRepository::Found> found;
    {
        auto tx = db_.begin(false);
        found = SessionRepository(*tx).find(hash, now);
        tx->commit();
    }
    if (!found)
        return std::nullopt;
    if (now - found->lastUsedAt > 3600) {
        // Sliding expiry, written at most once an hour per session.
        auto tx = db_.begin(true);
        SessionRepository(*tx).touch(hash, now, now + lifetimeSeconds);
        tx->commit();
    }
    return Caller{found->userId, found->email};
}

std::string SessionService::create(DbTransaction &tx, const std::string &userId)
{
    std::string token = Crypto::randomToken(32);
    std::int64_t now = Clock::nowSeconds();
    SessionRepository sessions(tx);
    sessions.removeExpired(now);
    sessions.create(Crypto::sha256Hex(token), userId, now, now + lifetimeSeconds);
    return token;
}

void SessionService::revoke(const std::string &bearer)
{
    auto tx = db_.begin(true);
    SessionRepository(*tx).remove(Crypto::sha256Hex(bearer));
    tx->commit();
}

} // namespace vocaby
