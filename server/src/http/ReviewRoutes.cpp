#include "http/ReviewRoutes.h"

#include "http/JsonInput.h"
#include "http/ListReply.h"
#include "http/PageParams.h"
#include "http/Reply.h"
#include "http/ZoneParam.h"
#include "services/ReviewService.h"
#include "services/ServiceError.h"
#include "util/ObjectId.h"
#include "util/Text.h"

#include <httplib.h>

namespace vocaby {
namespace {

ReviewService::SettingsChange readSettings(const Json &body)
{
    JsonInput in(body);
    ReviewService::SettingsChange change;
    std::optional<std::string> zoneName = in.text("time_zone");
    change.desiredRetention = in.real("desired_retention");
    change.newPerDay = in.number("new_per_day");
    if (zoneName && !StudyDay::zone(*zoneName))
        in.reject("time_zone", "error.timezone.invalid");
    if (change.desiredRetention
        && !(*change.desiredRetention >= ReviewSettings::minRetention - 1e-9
             && *change.desiredRetention <= ReviewSettings::maxRetention + 1e-9))
        in.reject("desired_retention", "error.field.range");
    if (change.newPerDay && *change.newPerDay > ReviewSettings::maxNewPerDay)
        in.reject("new_per_day", "error.field.range");
    in.finish();
    if (zoneName)
        change.timeZone = StudyDay::zone(*zoneName)->name();
    return change;
}

} // namespace

void ReviewRoutes::install(Router &router)
{
    ApiContext &api = router.context();

    router.get("review/due", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        Reply::ok(res, api.review.counts(caller, ZoneParam::read(ctx.query("time_zone"))).toJson());
    });

    router.get("review/words", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        PageRequest page =
            PageParams::read(ctx.query("page"), ctx.query("pageSize"), ctx.query("orderBy"), ctx.query("orderReverse"));
        page.orderBy = "due";
        page.orderReverse = false;
        std::optional<std::string> setId = ctx.query("set_id");
        if (setId && !ObjectId::isValid(*setId))
            throw ServiceError::badRequest("error.id.invalid");
        if (setId)
            setId = Text::asciiLower(*setId);
        std::optional<StudyDay> zone = ZoneParam::read(ctx.query("time_zone"));
        ListReply reply;
        std::int64_t total = api.review.eachDue(
            caller, setId, zone, page, [&reply](const WordView &word, const ReviewState *state, std::int64_t today) {
                ReviewState::writeWord(reply.item(), word, state, today);
            });
        reply.send(res, page, total);
    });

    router.get("review/history", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        Reply::ok(res, api.review.history(caller, ZoneParam::read(ctx.query("time_zone"))).toJson());
    });

    router.post("review/undo", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        Reply::ok(res, api.review.undo(caller), "review.undone");
    });

    router.get("review/settings", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        Reply::ok(res, api.review.settings(caller).toJson());
    });

    router.post("review/settings", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        ReviewService::SettingsChange change = readSettings(ctx.body());
        Reply::ok(res, api.review.changeSettings(caller, change).toJson(), "review.settings.saved");
    });
}

} // namespace vocaby
