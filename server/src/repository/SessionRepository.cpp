/*
 * Stores login sessions keyed by token hash and looks them up, extends them and deletes them on
 * the caller's DbTransaction; times are plain integers passed in by the caller.
 */
#include "repository/SessionRepository.h"

namespace vocaby {

void SessionRepository::create(const std::string &tokenHash, const std::string &userId, std::int64_t now,
                               std::int64_t expiresAt)
{
    // A new session starts with last_used_at equal to its creation time.
    tx_.execute("INSERT INTO sessions (token_hash, user_id, created_at, last_used_at, expires_at) "
                "VALUES (?, ?, ?, ?, ?)",
                {tokenHash, userId, now, now, expiresAt});
}

std::optional<SessionRepository::Found> SessionRepository::find(const std::string &tokenHash, std::int64_t now)
{
    // Only sessions with expires_at strictly after now and an existing user row are found.
    auto row = tx_.queryOne("SELECT s.user_id, u.email, s.last_used_at FROM sessions s "
                            "JOIN users u ON u.id = s.user_id WHERE s.token_hash = ? AND s.expires_at > ?",
                            {tokenHash, now});
    if (!row)
        return std::nullopt;
    return Found{row->text(0), row->text(1), row->integer(2)};
}

void SessionRepository::touch(const std::string &tokenHash, std::int64_t now, std::int64_t expiresAt)
{
    // Sets both the last use and a new expiry in one statement.
    tx_.execute("UPDATE sessions SET last_used_at = ?, expires_at = ? WHERE token_hash = ?",
                {now, expiresAt, tokenHash});
}

void SessionRepository::remove(const std::string &tokenHash)
{
    tx_.execute("DELETE FROM sessions WHERE token_hash = ?", {tokenHash});
}

void SessionRepository::removeAllFor(const std::string &userId)
{
    tx_.execute("DELETE FROM sessions WHERE user_id = ?", {userId});
}

void SessionRepository::removeExpired(std::int64_t now)
{
    // Uses <= now, the exact complement of find's expires_at > now, so any session find rejects as
    // expired is removed here.
    tx_.execute("DELETE FROM sessions WHERE expires_at <= ?", {now});
}

} // namespace vocaby
