/*
 * Reads and deletes account-wide data within the caller's transaction: the full answer history as
 * reply objects, the exam ids, and the user row whose deletion cascades through the schema.
 */
#include "repository/AccountDataRepository.h"

#include "util/Clock.h"

namespace vocaby {

Json AccountDataRepository::answers(const std::string &userId)
{
    Json list = Json::array();
    // Ordering by id after answered_at keeps answers given at the same moment in a fixed order.
    for (const Row &row : tx_.query("SELECT id, set_id, word_id, passed, answered_at, day FROM answers "
                                    "WHERE user_id = ? ORDER BY answered_at, id",
                                    {userId})) {
        Json answer = Json::object();
        answer["_id"] = row.text(0);
        answer["set_id"] = row.text(1);
        answer["word_id"] = row.text(2);
        answer["passed"] = row.boolean(3);
        answer["answered_at"] = Clock::isoUtc(row.integer(4));
        answer["day"] = row.text(5);
        list.push_back(std::move(answer));
    }
    return list;
}

// Only the ids are read; the exams themselves are loaded elsewhere.
std::vector<std::string> AccountDataRepository::examIds(const std::string &userId)
{
    std::vector<std::string> ids;
    for (const Row &row : tx_.query("SELECT id FROM exams WHERE user_id = ? ORDER BY id", {userId}))
        ids.push_back(row.text(0));
    return ids;
}

void AccountDataRepository::removeUser(const std::string &userId)
{
    tx_.execute("DELETE FROM users WHERE id = ?", {userId});
}

} // namespace vocaby
