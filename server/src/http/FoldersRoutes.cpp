/*
 * Installs the folder routes: a paged list, create, adding or removing one set, and, through
 * installRecordRoutes, the per-id routes shared with other records. readInput turns a body into
 * the optional fields of FolderService::Input. readSetId takes the single set id that the add and
 * remove routes use.
 */
#include "http/FoldersRoutes.h"

#include "http/JsonInput.h"
#include "http/PageParams.h"
#include "http/RecordRoutes.h"
#include "http/Reply.h"
#include "services/FolderService.h"
#include "services/ServiceError.h"
#include "util/ObjectId.h"
#include "util/Text.h"

#include <httplib.h>

namespace vocaby {
namespace {

FolderService::Input readInput(RequestContext &ctx)
{
    JsonInput in(ctx.body());
    FolderService::Input input;
    // Each text field stays unset when it is absent from the body, so the service can tell a
    // missing field from one given.
    input.title = in.text("title");
    input.image = in.text("image");
    input.description = in.text("description");
    input.email = in.text("email");
    input.sets = in.textList("sets");
    in.finish();
    // The ids in "sets" are lowercased here but not checked with ObjectId::isValid; only readSetId
    // checks its id.
    if (input.sets)
        for (auto &id : *input.sets)
            id = Text::asciiLower(id);
    return input;
}

std::string readSetId(RequestContext &ctx)
{
    JsonInput in(ctx.body());
    std::string setId = in.requiredText("set_id");
    in.finish();
    if (!ObjectId::isValid(setId))
        throw ServiceError::badRequest("error.id.invalid");
    // The set id is returned lowercased, so "AB" and "ab" reach the service as one id.
    return Text::asciiLower(setId);
}

} // namespace

void FoldersRoutes::install(Router &router)
{
    ApiContext &api = router.context();

    router.get("folders", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        PageRequest page =
            PageParams::read(ctx.query("page"), ctx.query("pageSize"), ctx.query("orderBy"), ctx.query("orderReverse"));
        // Only "title" is kept as a sort key; any other orderBy, for example "created", falls back
        // to _id.
        if (page.orderBy != "title")
            page.orderBy = "_id";
        // The optional email query goes to the service together with the caller.
        auto result = api.folders.list(caller, ctx.query("email"), page);
        Json data = Json::array();
        for (const Folder &folder : result.folders)
            data.push_back(folder.toJson());
        Reply::list(res, std::move(data),
                    Paging::toJson(page, result.total, static_cast<std::int64_t>(result.folders.size())));
    });

    router.post("folders", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        Reply::ok(res, api.folders.create(caller, readInput(ctx)).toJson(), "folder.created");
    });

    router.post("folders/add_set/([^/]+)", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        std::string id = ctx.idParam(1);
        // The folder id comes from the path and the set id from the body; both add and remove
        // reply with the updated folder.
        Reply::ok(res, api.folders.addSet(caller, id, readSetId(ctx)).toJson(), "folder.updated");
    });

    router.post("folders/remove_set/([^/]+)", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        std::string id = ctx.idParam(1);
        Reply::ok(res, api.folders.removeSet(caller, id, readSetId(ctx)).toJson(), "folder.updated");
    });

    // The record routes reuse readInput for their bodies and serialise each folder the same way,
    // whoever the caller is.
    installRecordRoutes(router, "folders", "folder", api.folders, readInput,
                        [](const Folder &folder, const Caller &) { return folder.toJson(); });
}

} // namespace vocaby
