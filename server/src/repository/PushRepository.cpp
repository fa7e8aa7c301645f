/*
 * Data access for push devices and their queued messages, all run on one DbTransaction held by
 * reference, so each call is part of the caller's transaction. Devices are read by user or by
 * token and removed by token; messages are queued, moved between tokens, listed for a set of
 * tokens and deleted one at a time or by age.
 */
#include "repository/PushRepository.h"

namespace vocaby {

std::vector<std::string> PushRepository::devicesOf(const std::string &userId)
{
    std::vector<std::string> tokens;
    for (const Row &row : tx_.query("SELECT token FROM devices WHERE user_id = ? ORDER BY token", {userId}))
        tokens.push_back(row.text(0));
    return tokens;
}

std::optional<std::string> PushRepository::ownerOf(const std::string &deviceToken)
{
    auto row = tx_.queryOne("SELECT user_id FROM devices WHERE token = ?", {deviceToken});
    if (!row)
        return std::nullopt;
    return row->text(0);
}

void PushRepository::removeDevice(const std::string &deviceToken)
{
    tx_.execute("DELETE FROM devices WHERE token = ?", {deviceToken});
}

// Only messages that belong to userId move, so messages of other users on fromToken stay on that
// token.
void PushRepository::moveMessages(const std::string &fromToken, const std::string &toToken, const std::string &userId)
{
    tx_.execute("UPDATE push_messages SET device_token = ? WHERE device_token = ? AND user_id = ?",
                {toToken, fromToken, userId});
}

void PushRepository::enqueue(const Pending &message, std::int64_t now)
{
    tx_.execute("INSERT INTO push_messages (id, user_id, device_token, payload, created_at) VALUES (?, ?, ?, ?, ?)",
                {message.id, message.userId, message.deviceToken, message.payload, now});
}

// An empty token list runs no query and returns an empty vector.
std::vector<PushRepository::Pending> PushRepository::pendingFor(const std::vector<std::string> &deviceTokens)
{
    std::vector<Pending> out;
    constexpr std::size_t batch = 200;
    // Tokens go in batches of 200 placeholders. Rows are sorted by id within each batch only; with
    // 450 tokens, three queries of 200, 200 and 50 tokens run, and their results are appended in
    // that order.
    for (std::size_t start = 0; start < deviceTokens.size(); start += batch) {
        std::size_t end = std::min(deviceTokens.size(), start + batch);
        std::string sql = "SELECT id, device_token, user_id, payload FROM push_messages WHERE device_token IN (";
        SqlParams params;
        for (std::size_t i = start; i < end; ++i) {
            sql += i == start ? "?" : ", ?";
            params.emplace_back(deviceTokens[i]);
        }
        sql += ") ORDER BY id";
        for (const Row &row : tx_.query(sql, params))
            out.push_back({row.text(0), row.text(1), row.text(2), row.text(3)});
    }
    return out;
}

void PushRepository::remove(const std::string &id, const std::string &deviceToken)
{
    tx_.execute("DELETE FROM push_messages WHERE id = ? AND device_token = ?", {id, deviceToken});
}

// Removes every message whose created_at is strictly before cutoff; one created exactly at cutoff
// stays.
void PushRepository::removeOlderThan(std::int64_t cutoff)
{
    tx_.execute("DELETE FROM push_messages WHERE created_at < ?", {cutoff});
}

} // namespace vocaby
