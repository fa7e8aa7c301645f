/*
 * Exposes word sets over HTTP: a filtered, paged list, creation, copying, and the shared
 * per-record routes from installRecordRoutes. Every route starts by requiring a session. Bodies
 * are read through JsonInput and finished once their members are taken. Each set goes out through
 * WordSet::toJson with the caller's user id.
 */
#include "http/SetsRoutes.h"

#include "http/JsonInput.h"
#include "http/PageParams.h"
#include "http/RecordRoutes.h"
#include "http/Reply.h"
#include "repository/SetRepository.h"
#include "services/ServiceError.h"
#include "services/SetService.h"

#include <httplib.h>

namespace vocaby {
namespace {

// Set bodies carry every value as a JSON text, "is_public" included ("true"/"false").
SetService::Input readInput(RequestContext &ctx)
{
    JsonInput in(ctx.body());
    SetService::Input input;
    input.title = in.text("title");
    input.description = in.text("description");
    input.email = in.text("email");
    input.from = in.text("from");
    input.to = in.text("to");
    input.isPublic = in.flag("is_public", true);
    input.folder = in.text("folder");
    in.finish();
    return input;
}

// Reads an optional boolean query value. Absent or empty means no filter, and only the exact texts
// "true" and "false" count. Anything else, such as "1" or "TRUE", is a 400 with
// "error.request.invalid".
std::optional<bool> queryFlag(RequestContext &ctx, const char *name)
{
    auto v = ctx.query(name);
    if (!v || v->empty())
        return std::nullopt;
    if (*v == "true")
        return true;
    if (*v == "false")
        return false;
    throw ServiceError::badRequest("error.request.invalid");
}

} // namespace

void SetsRoutes::install(Router &router)
{
    ApiContext &api = router.context();

    router.get("sets", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        PageRequest page =
            PageParams::read(ctx.query("page"), ctx.query("pageSize"), ctx.query("orderBy"), ctx.query("orderReverse"));
        // An orderBy that SetRepository does not know as a column falls back to "_id" instead of
        // being refused.
        if (!SetRepository::orderColumn(page.orderBy))
            page.orderBy = "_id";
        SetService::Query query;
        // email is passed on even when empty, unlike from and to below, which are dropped when
        // empty so they do not filter.
        query.email = ctx.query("email");
        query.isPublic = queryFlag(ctx, "is_public");
        if (auto from = ctx.query("from"); from && !from->empty())
            query.from = from;
        if (auto to = ctx.query("to"); to && !to->empty())
            query.to = to;
        auto result = api.sets.list(caller, query, page);
        Json data = Json::array();
        for (const WordSet &set : result.sets)
            data.push_back(set.toJson(caller.userId));
        Reply::list(res, std::move(data),
                    Paging::toJson(page, result.total, static_cast<std::int64_t>(result.sets.size())));
    });

    router.post("sets", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        WordSet set = api.sets.create(caller, readInput(ctx));
        Reply::ok(res, set.toJson(caller.userId), "set.created");
    });

    // The copy's e-mail comes from the optional "email" member of the body; the set id comes from
    // the path.
    router.post("sets/copy/([^/]+)", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        std::string id = ctx.idParam(1);
        JsonInput in(ctx.body());
        auto email = in.text("email");
        in.finish();
        WordSet copy = api.sets.copy(caller, id, email);
        Reply::ok(res, copy.toJson(caller.userId), "set.copied");
    });

    // The remaining set routes read bodies with readInput and write each set with the caller's
    // user id.
    installRecordRoutes(router, "sets", "set", api.sets, readInput,
                        [](const WordSet &set, const Caller &caller) { return set.toJson(caller.userId); });
}

} // namespace vocaby
