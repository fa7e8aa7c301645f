/*
 * Exports a learner's data and deletes an account. exportFor checks the optional email against the
 * caller, then reads the account, sets, folders, words, flashcards, answers, exams, review states
 * and settings in one read transaction. It adds statistics afterwards from their own transaction.
 * remove checks the email and, for accounts with a password, the password. It then deletes the
 * user in a write transaction and clears the attempt counters kept for the address.
 */
#include "services/AccountDataService.h"

#include "repository/AccountDataRepository.h"
#include "repository/ExamRepository.h"
#include "repository/FlashcardRepository.h"
#include "repository/FolderRepository.h"
#include "repository/ReviewRepository.h"
#include "repository/ReviewSettingsRepository.h"
#include "repository/SetRepository.h"
#include "repository/UserRepository.h"
#include "repository/WordRepository.h"
#include "services/AccountRules.h"
#include "services/AttemptLimiter.h"
#include "services/ServiceError.h"
#include "services/StatisticsService.h"
#include "util/Clock.h"

namespace vocaby {
namespace {

// Every record of a paged read, page after page, each made JSON by `toJson`.
template<class Read, class ToJson>
Json everyPage(Read read, ToJson toJson)
{
    Json all = Json::array();
    PageRequest page;
    // Records are read in pages of 1000 until a short page comes back.
    page.pageSize = 1000;
    for (;; ++page.page) {
        auto records = read(page);
        for (const auto &record : records)
            all.push_back(toJson(record));
        // A short page is the last. With exactly 2000 records the loop makes a third read, which
        // comes back empty and ends it.
        if (static_cast<std::int64_t>(records.size()) < page.pageSize)
            return all;
    }
}

Json accountJson(const User &user)
{
    Json account = Json::object();
    account["user_id"] = user.id;
    account["name"] = user.name;
    account["email"] = user.email;
    account["photoUrl"] = user.photoUrl;
    account["language"] = user.language;
    // createdAt is multiplied by 1000 for isoUtc, which also takes nowMillis() above.
    account["created_at"] = Clock::isoUtc(user.createdAt * 1000);
    // Only whether a hash or a Firebase uid exists is exported, never their values.
    account["password"] = user.passwordHash.has_value();
    account["social_sign_in"] = user.firebaseUid.has_value();
    return account;
}

User existingUser(DbTransaction &tx, const Caller &caller)
{
    auto user = UserRepository(tx).byId(caller.userId);
    // A caller whose user row no longer exists is treated as unauthorized.
    if (!user)
        throw ServiceError::unauthorized();
    return *user;
}

} // namespace

Json AccountDataService::exportFor(const Caller &caller, const std::optional<std::string> &email)
{
    // Without an email the check is skipped; a given one must match the caller's after
    // normalisation.
    if (email && AccountRules::normaliseEmail(*email) != caller.email)
        throw ServiceError::forbidden();
    const std::string &owner = caller.userId;
    Json document = Json::object();
    document["format"] = "vocaby-export";
    document["version"] = formatVersion;
    document["exported_at"] = Clock::isoUtc(Clock::nowMillis());
    // Every section up to the statistics comes from this one transaction.
    auto tx = db_.begin(false);
    document["account"] = accountJson(existingUser(*tx, caller));
    SetRepository::Filter ownSets;
    ownSets.ownerId = owner;
    document["sets"] = everyPage([&](const PageRequest &page) { return SetRepository(*tx).list(ownSets, page); },
                                 [&](const WordSet &set) { return set.toJson(owner); });
    document["folders"] =
        everyPage([&](const PageRequest &page) { return FolderRepository(*tx).listByOwner(owner, page); },
                  [](const Folder &folder) {
                      Json j = folder.toJson();
                      j.erase("set_models"); // the sets are listed once, above
                      return j;
                  });
    document["words"] =
        everyPage([&](const PageRequest &page) { return WordRepository(*tx).list(std::nullopt, owner, page); },
                  [](const Word &word) { return word.toJson(); });
    document["flashcards"] = everyPage(
        [&](const PageRequest &page) {
            return FlashcardRepository(*tx).list({owner, std::nullopt, std::nullopt}, page);
        },
        [](const FlashcardResult &result) { return result.toJson(); });
    AccountDataRepository data(*tx);
    document["answers"] = data.answers(owner);
    Json exams = Json::array();
    for (const std::string &id : data.examIds(owner))
        if (auto exam = ExamRepository(*tx).find(id))
            exams.push_back(exam->toJson());
    document["exams"] = std::move(exams);
    Json states = Json::array();
    ReviewRepository(*tx).eachOfUser(
        owner, [&states](const std::string &wordId, const std::string &setId, const ReviewState &state) {
            states.push_back(ReviewState::exportRecord(wordId, setId, state));
        });
    document["review_states"] = std::move(states);
    document["review_settings"] = ReviewSettingsRepository(*tx).get(owner).toJson();
    tx->commit();
    tx.reset(); // the statistics read in a transaction of their own
    document["statistics"] = StatisticsService(db_).forUser(caller, owner).toJson();
    return document;
}

void AccountDataService::remove(const Caller &caller, const std::string &email, const std::string &password)
{
    if (AccountRules::normaliseEmail(email) != caller.email)
        throw ServiceError::forbidden();
    // The user is read in a short read transaction, so the password is checked while no
    // transaction is open.
    User user;
    {
        auto tx = db_.begin(false);
        user = existingUser(*tx, caller);
        tx->commit();
    }
    // An account without a password, such as social sign-in only, skips the password check.
    if (user.passwordHash)
        AccountRules::requireCurrentPassword(user.passwordHash, password);
    {
        auto tx = db_.begin(true);
        // The attempt counters below are cleared only after this commit returns without throwing.
        AccountDataRepository(*tx).removeUser(user.id);
        tx->commit();
    }
    // The counted attempts name the address; nothing of the account is kept.
    for (const char *action : {"login", "mail"})
        attempts_.clear(AttemptLimiter::rulesFor(action, user.email, "").front().key);
}

} // namespace vocaby
