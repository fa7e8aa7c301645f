/*
 * Stores link tokens by hash and checks them in the caller's transaction. create inserts a token
 * as unused, peek finds a live owner, consume marks the token used only when peek succeeds, and
 * invalidateAll retires every token of one purpose for a user.
 */
#include "repository/AccountTokenRepository.h"

namespace vocaby {

void AccountTokenRepository::create(const std::string &tokenHash, const std::string &userId, const std::string &purpose,
                                    std::int64_t expiresAt)
{
    tx_.execute("INSERT INTO account_tokens (token_hash, user_id, purpose, expires_at, used) VALUES (?, ?, ?, ?, 0)",
                {tokenHash, userId, purpose, expiresAt});
}

std::optional<std::string> AccountTokenRepository::peek(const std::string &tokenHash, const std::string &purpose,
                                                        std::int64_t now)
{
    // A token is live only while unused and while expires_at is strictly after now, so it is dead
    // at the exact moment of expiry.
    auto row = tx_.queryOne("SELECT user_id FROM account_tokens WHERE token_hash = ? AND purpose = ? AND used = 0 "
                            "AND expires_at > ?",
                            {tokenHash, purpose, now});
    if (!row)
        return std::nullopt;
    return row->text(0);
}

std::optional<std::string> AccountTokenRepository::consume(const std::string &tokenHash, const std::string &purpose,
                                                           std::int64_t now)
{
    auto owner = peek(tokenHash, purpose, now);
    if (!owner)
        return std::nullopt;
    // The used = 0 condition lets only one consumer change the row; a token used after the peek
    // changes no row, and the check below then returns none.
    std::int64_t changed = tx_.execute(
        "UPDATE account_tokens SET used = 1 WHERE token_hash = ? AND purpose = ? AND used = 0", {tokenHash, purpose});
    if (changed != 1)
        return std::nullopt;
    return owner;
}

// Marks every token of this purpose used, expired or not, so no older link can be used afterwards.
void AccountTokenRepository::invalidateAll(const std::string &userId, const std::string &purpose)
{
    tx_.execute("UPDATE account_tokens SET used = 1 WHERE user_id = ? AND purpose = ?", {userId, purpose});
}

} // namespace vocaby
