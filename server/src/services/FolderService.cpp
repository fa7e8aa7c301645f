/*
 * Manages a learner's folders of sets: listing, reading, creating, editing, deleting, and adding
 * or removing single sets. Input is validated before any transaction opens; writes then check that
 * the caller owns the folder and every named set inside one write transaction, and return the
 * folder as read back after the change, so the caller sees what the repository stored.
 */
#include "services/FolderService.h"

#include "repository/FolderRepository.h"
#include "services/ContentRules.h"
#include "services/Ownership.h"
#include "services/ServiceError.h"
#include "util/Clock.h"
#include "util/ObjectId.h"

namespace vocaby {
namespace {

// Collects every field error in one form before throwing, so one response can list all problems.
// On create the title is checked even when absent, as an empty required text; on update only the
// fields sent are checked.
void validate(const FolderService::Input &in, bool creating)
{
    FormErrors form;
    if (creating || in.title)
        ContentRules::text(form, "title", in.title.value_or(""), ContentRules::titleMax, true);
    if (in.image)
        ContentRules::image(form, "image", *in.image);
    if (in.description)
        ContentRules::text(form, "description", *in.description, ContentRules::descriptionMax, false);
    if (in.sets) {
        // A set list of more than 10000 ids, or with any malformed id, fails as a whole under one
        // "sets" error that does not say which id was bad.
        bool ok = in.sets->size() <= 10000;
        for (const auto &id : *in.sets)
            ok = ok && ObjectId::isValid(id);
        if (!ok)
            form.fail("sets", "", "error.id.invalid");
    }
    form.throwIfFailed();
}

} // namespace

FolderService::Page FolderService::list(const Caller &caller, const std::optional<std::string> &email,
                                        const PageRequest &page)
{
    // The optional email is checked against the caller before any database work; the listing
    // itself always uses the caller's own user id.
    Ownership::requireOwnEmail(caller, email);
    auto tx = db_.begin(false);
    FolderRepository folders(*tx);
    Page result{folders.listByOwner(caller.userId, page), folders.countByOwner(caller.userId)};
    tx->commit();
    return result;
}

Folder FolderService::get(const Caller &caller, const std::string &id)
{
    auto tx = db_.begin(false);
    Folder folder = Ownership::ownFolder(*tx, caller, id);
    tx->commit();
    return folder;
}

Folder FolderService::create(const Caller &caller, const Input &input)
{
    Ownership::requireOwnEmail(caller, input.email);
    validate(input, true);
    auto tx = db_.begin(true);
    Folder folder;
    folder.id = ObjectId::generate();
    folder.userId = caller.userId;
    folder.title = *input.title;
    folder.image = input.image.value_or("");
    folder.description = input.description.value_or("");
    FolderRepository folders(*tx);
    std::int64_t now = Clock::nowSeconds();
    folders.insert(folder, now);
    // Sets are checked one by one after the folder row is inserted; a set the caller does not own
    // throws before commit, so the new folder is never committed either.
    if (input.sets) {
        for (const auto &setId : *input.sets)
            Ownership::ownSet(*tx, caller, setId);
        // The given list replaces whatever membership the folder had, stamped with the same time
        // as the insert.
        folders.replaceSets(folder.id, *input.sets, now);
    }
    Folder stored = *folders.find(folder.id);
    tx->commit();
    return stored;
}

Folder FolderService::update(const Caller &caller, const std::string &id, const Input &input)
{
    Ownership::requireOwnEmail(caller, input.email);
    validate(input, false);
    auto tx = db_.begin(true);
    Folder folder = Ownership::ownFolder(*tx, caller, id);
    // Only fields present in the input overwrite the stored folder; absent ones keep their stored
    // values.
    if (input.title)
        folder.title = *input.title;
    if (input.image)
        folder.image = *input.image;
    if (input.description)
        folder.description = *input.description;
    FolderRepository folders(*tx);
    folders.update(folder);
    // A sets list that is present, even an empty one, is passed on to replace the folder's
    // membership.
    if (input.sets) {
        for (const auto &setId : *input.sets)
            Ownership::ownSet(*tx, caller, setId);
        folders.replaceSets(folder.id, *input.sets, Clock::nowSeconds());
    }
    Folder stored = *folders.find(folder.id);
    tx->commit();
    return stored;
}

Folder FolderService::addSet(const Caller &caller, const std::string &folderId, const std::string &setId)
{
    auto tx = db_.begin(true);
    // Both the folder and the set must be the caller's before the link is added.
    Ownership::ownFolder(*tx, caller, folderId);
    Ownership::ownSet(*tx, caller, setId);
    FolderRepository folders(*tx);
    folders.addSet(folderId, setId, Clock::nowSeconds());
    Folder stored = *folders.find(folderId);
    tx->commit();
    return stored;
}

Folder FolderService::removeSet(const Caller &caller, const std::string &folderId, const std::string &setId)
{
    auto tx = db_.begin(true);
    Ownership::ownFolder(*tx, caller, folderId);
    // The set must be the caller's even though it is only being taken out of the folder.
    Ownership::ownSet(*tx, caller, setId);
    FolderRepository folders(*tx);
    folders.removeSet(folderId, setId);
    Folder stored = *folders.find(folderId);
    tx->commit();
    return stored;
}

void FolderService::remove(const Caller &caller, const std::string &id)
{
    auto tx = db_.begin(true);
    Ownership::ownFolder(*tx, caller, id);
    // Deletion needs only the id once ownership has been checked.
    FolderRepository(*tx).remove(id);
    tx->commit();
}

} // namespace vocaby
