#include "http/StatisticsRoutes.h"

#include "http/JsonInput.h"
#include "http/Reply.h"
#include "services/StatisticsService.h"

#include <httplib.h>

namespace vocaby {

// Installs one handler under both GET and POST. With the optional leading slash, the pattern
// matches "/api/statistics/<id>" as well as "/api//statistics/<id>".
void StatisticsRoutes::install(Router &router)
{
    ApiContext &api = router.context();
    auto handler = [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        std::string userId = ctx.idParam(1);
        // A POST body is checked for shape, but its token is discarded; the session alone names
        // the caller.
        if (ctx.request().method == "POST") {
            // {"firebaseAuthToken": text}; the session already names the user.
            JsonInput in(ctx.body());
            in.text("firebaseAuthToken");
            in.finish();
        }
        Reply::ok(res, api.statistics.forUser(caller, userId).toJson());
    };
    router.post("/?statistics/([^/]+)", handler);
    router.get("/?statistics/([^/]+)", handler);
}

} // namespace vocaby
