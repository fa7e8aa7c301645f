#pragma once
#include "repository/Database.h"
#include "util/Json.h"

namespace vocaby {

// What a learner's export and the deletion of an account read and remove beyond
// the other repositories: the answer history, the written exams, the account itself.
class AccountDataRepository
{
public:
    explicit AccountDataRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    // Every answer of the user, oldest first: {"_id", "set_id", "word_id", "passed",
    // "answered_at" (ISO 8601, UTC), "day" (the server's calendar day)}.
    Json answers(const std::string &userId);
    // The ids of the user's exams, oldest first.
    std::vector<std::string> examIds(const std::string &userId);
    // Removes the user. The schema's cascades take every set, word, folder, result,
    // answer, exam, memory state, review setting, answer to take back, session, link
    // token, device and push message with it (public sets, and their places in other
    // learners' folders, too).
    void removeUser(const std::string &userId);

private:
    DbTransaction &tx_;
};

} // namespace vocaby
