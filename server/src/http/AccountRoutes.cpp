#include "http/AccountRoutes.h"

#include "http/JsonInput.h"
#include "http/Reply.h"
#include "services/AccountDataService.h"
#include "services/AttemptLimiter.h"
#include "util/Clock.h"

#include <httplib.h>

namespace vocaby {

void AccountRoutes::install(Router &router)
{
    ApiContext &api = router.context();

    router.get("account/export", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        Json document = api.accountData.exportFor(caller, ctx.query("email"));
        // Opened in a browser or fetched with curl -OJ, it is saved as a file.
        res.set_header("Content-Disposition",
                       "attachment; filename=\"vocaby-" + Clock::dayLabel(Clock::nowSeconds()) + ".json\"");
        Reply::ok(res, document);
    });

    router.post("account/delete", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        JsonInput in(ctx.body());
        auto email = in.requiredText("email");
        auto password = in.text("password");
        in.finish();
        // A wrong password here is a guess like one at sign-in, and counted with those.
        const std::vector<AttemptLimiter::Rule> rules =
            AttemptLimiter::rulesFor("login", caller.email, ctx.clientAddress());
        api.attempts.check(rules);
        try {
            api.accountData.remove(caller, email, password.value_or(""));
        } catch (const ServiceError &e) {
            if (e.messageKey() == "error.password.wrong")
                api.attempts.fail(rules);
            throw;
        }
        Reply::ok(res, nullptr, "account.deleted");
    });
}

} // namespace vocaby
