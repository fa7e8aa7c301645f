/*
 * Loads sets, folders and words for a caller, or throws a not-found ServiceError when the record
 * is missing or belongs to someone else. requireSet holds the set rule: the owner always passes,
 * and other callers pass only for public sets when publicToo is set. The require* variants apply
 * the same rule to SetRepository::access instead of find. requireOwnEmail compares a sent address
 * with the caller's after normalising it.
 */
#include "services/Ownership.h"

#include "repository/FolderRepository.h"
#include "repository/SetRepository.h"
#include "repository/WordRepository.h"
#include "services/AccountRules.h"
#include "services/ServiceError.h"

namespace vocaby {

namespace {

// A set the caller may not have answers as a missing one.
template<typename S>
void requireSet(const std::optional<S> &set, const Caller &caller, bool publicToo)
{
    // A missing set and a refused set throw the same error.
    if (!set || (set->userId != caller.userId && !(publicToo && set->isPublic)))
        throw ServiceError::notFound("error.set.notfound");
}

} // namespace

WordSet Ownership::ownSet(DbTransaction &tx, const Caller &caller, const std::string &setId)
{
    auto set = SetRepository(tx).find(setId);
    // publicToo is false, so someone else's public set is refused here.
    requireSet(set, caller, false);
    return *set;
}

WordSet Ownership::readableSet(DbTransaction &tx, const Caller &caller, const std::string &setId)
{
    auto set = SetRepository(tx).find(setId);
    requireSet(set, caller, true);
    return *set;
}

void Ownership::requireOwnSet(DbTransaction &tx, const Caller &caller, const std::string &setId)
{
    requireSet(SetRepository(tx).access(setId), caller, false);
}

void Ownership::requireReadableSet(DbTransaction &tx, const Caller &caller, const std::string &setId)
{
    requireSet(SetRepository(tx).access(setId), caller, true);
}

Folder Ownership::ownFolder(DbTransaction &tx, const Caller &caller, const std::string &folderId)
{
    auto folder = FolderRepository(tx).find(folderId);
    // Folders have no public case; only the owner passes.
    if (!folder || folder->userId != caller.userId)
        throw ServiceError::notFound("error.folder.notfound");
    return *folder;
}

Word Ownership::ownWord(DbTransaction &tx, const Caller &caller, const std::string &wordId)
{
    auto word = WordRepository(tx).find(wordId);
    if (!word || word->userId != caller.userId)
        throw ServiceError::notFound("error.word.notfound");
    return *word;
}

void Ownership::requireOwnEmail(const Caller &caller, const std::optional<std::string> &email)
{
    // An absent address passes; only a present one that differs after normalising is refused.
    if (email && AccountRules::normaliseEmail(*email) != caller.email)
        throw ServiceError::forbidden();
}

} // namespace vocaby
