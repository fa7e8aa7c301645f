#include "services/SetService.h"

#include "repository/FolderRepository.h"
#include "repository/SetRepository.h"
#include "repository/WordRepository.h"
#include "services/ContentRules.h"
#include "services/Ownership.h"
#include "services/ServiceError.h"
#include "util/Clock.h"
#include "util/ObjectId.h"

namespace vocaby {
namespace {

void validate(const SetService::Input &in, bool creating)
{
    FormErrors form;
    if (creating || in.title)
        ContentRules::text(form, "title", in.title.value_or(""), ContentRules::titleMax, true);
    if (in.description)
        ContentRules::text(form, "description", *in.description, ContentRules::descriptionMax, false);
    if (creating || in.from)
        ContentRules::language(form, "from", in.from.value_or(""));
    if (creating || in.to)
        ContentRules::language(form, "to", in.to.value_or(""));
    if (in.folder && !in.folder->empty() && !ObjectId::isValid(*in.folder))
        form.fail("folder", "", "error.id.invalid");
    form.throwIfFailed();
}

} // namespace

SetService::Page SetService::list(const Caller &caller, const Query &query, const PageRequest &page)
{
    Ownership::requireOwnEmail(caller, query.email);
    SetRepository::Filter filter;
    filter.isPublic = query.isPublic;
    filter.from = query.from;
    filter.to = query.to;
    // Without "is_public=true" a caller only ever lists the own sets.
    if (!query.isPublic || !*query.isPublic || query.email)
        filter.ownerId = caller.userId;
    auto tx = db_.begin(false);
    SetRepository sets(*tx);
    Page result{sets.list(filter, page), sets.count(filter)};
    tx->commit();
    return result;
}

WordSet SetService::get(const Caller &caller, const std::string &id)
{
    auto tx = db_.begin(false);
    WordSet set = Ownership::readableSet(*tx, caller, id);
    tx->commit();
    return set;
}

WordSet SetService::create(const Caller &caller, const Input &input)
{
    Ownership::requireOwnEmail(caller, input.email);
    validate(input, true);
    auto tx = db_.begin(true);
    std::optional<std::string> folderId;
    if (input.folder && !input.folder->empty())
        folderId = Ownership::ownFolder(*tx, caller, *input.folder).id;
    WordSet set;
    set.id = ObjectId::generate();
    set.userId = caller.userId;
    set.title = *input.title;
    set.description = input.description.value_or("");
    set.from = *input.from;
    set.to = *input.to;
    set.isPublic = input.isPublic.value_or(false);
    SetRepository sets(*tx);
    std::int64_t now = Clock::nowSeconds();
    sets.insert(set, now);
    if (folderId)
        FolderRepository(*tx).addSet(*folderId, set.id, now);
    WordSet stored = *sets.find(set.id);
    tx->commit();
    return stored;
}

WordSet SetService::update(const Caller &caller, const std::string &id, const Input &input)
{
    Ownership::requireOwnEmail(caller, input.email);
    validate(input, false);
    auto tx = db_.begin(true);
    WordSet set = Ownership::ownSet(*tx, caller, id);
    if (input.title)
        set.title = *input.title;
    if (input.description)
        set.description = *input.description;
    if (input.from)
        set.from = *input.from;
    if (input.to)
        set.to = *input.to;
    if (input.isPublic)
        set.isPublic = *input.isPublic;
    SetRepository sets(*tx);
    sets.update(set);
    if (input.folder && !input.folder->empty())
        FolderRepository(*tx).addSet(Ownership::ownFolder(*tx, caller, *input.folder).id, set.id, Clock::nowSeconds());
    WordSet stored = *sets.find(set.id);
    tx->commit();
    return stored;
}

void SetService::remove(const Caller &caller, const std::string &id)
{
    auto tx = db_.begin(true);
    Ownership::ownSet(*tx, caller, id);
    SetRepository(*tx).remove(id);
    tx->commit();
}

WordSet SetService::copy(const Caller &caller, const std::string &id, const std::optional<std::string> &email)
{
    Ownership::requireOwnEmail(caller, email);
    auto tx = db_.begin(true);
    WordSet source = Ownership::readableSet(*tx, caller, id);
    std::int64_t now = Clock::nowSeconds();
    WordSet copy = source;
    copy.id = ObjectId::generate();
    copy.userId = caller.userId;
    copy.isPublic = false;
    SetRepository sets(*tx);
    sets.insert(copy, now);
    WordRepository words(*tx);
    PageRequest all;
    all.pageSize = PageRequest::maxPageSize;
    for (Word w : words.list(source.id, source.userId, all)) {
        w.id = ObjectId::generate();
        w.setId = copy.id;
        w.userId = caller.userId;
        words.insert(w, now);
    }
    WordSet stored = *sets.find(copy.id);
    tx->commit();
    return stored;
}

} // namespace vocaby
