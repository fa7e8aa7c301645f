#pragma once
#include "repository/Database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vocaby {

// Limits on guessing: failed sign-ins, mails asked for and links tried, counted
// per account and per client address in the database (so every server on one
// PostgreSQL counts the same attempts), in sliding windows.
//
//     limiter.check(rules);           // 429 "error.attempts" while over a limit
//     ... on a wrong password: limiter.fail(rules); on success: limiter.clear(accountKey);
class AttemptLimiter
{
public:
    // At most `limit` attempts in the last `window` seconds under `key`.
    struct Rule
    {
        std::string key;
        int limit;
        std::int64_t window;
    };

    explicit AttemptLimiter(Database &db)
        : db_(db)
    {}

    // Throws ServiceError::tooManyAttempts with the seconds until the oldest
    // attempt of the fullest rule leaves its window, when a rule is at its limit.
    void check(const std::vector<Rule> &rules);
    // Counts one attempt under each rule's key.
    void fail(const std::vector<Rule> &rules);
    // Forgets the attempts under a key (a right password).
    void clear(const std::string &key);

    // The rules of an action ("login", "mail", "link") for an account (an
    // e-mail address, or empty) and a client address.
    static std::vector<Rule> rulesFor(const std::string &action, const std::string &account,
                                      const std::string &address);

private:
    Database &db_;
};

} // namespace vocaby
