#pragma once
#include "repository/Database.h"
#include "services/Caller.h"
#include "util/Json.h"

#include <optional>

namespace vocaby {

class AttemptLimiter;

// A learner's own data as a whole: everything in the account as one document,
// and the deletion of the account with everything in it.
class AccountDataService
{
public:
    AccountDataService(Database &db, AttemptLimiter &attempts)
        : db_(db)
        , attempts_(attempts)
    {}

    // The caller's account, sets, folders, words (with their pictures' addresses),
    // flashcard results, answer history, exams, the words' memory states for spaced
    // review, the review settings and statistics, read in one
    // transaction. A given `email` must be the caller's (else 403).
    Json exportFor(const Caller &caller, const std::optional<std::string> &email);

    // Deletes the caller's account and everything in it. `email` must be the
    // caller's (403); the password must be the account's (400
    // "error.password.wrong"); an account without one (social sign-in only) is
    // confirmed by its address alone.
    void remove(const Caller &caller, const std::string &email, const std::string &password);

    static constexpr int formatVersion = 1;

private:
    Database &db_;
    AttemptLimiter &attempts_;
};

} // namespace vocaby
