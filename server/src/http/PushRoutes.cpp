#include "http/PushRoutes.h"

#include "http/Reply.h"

#include <httplib.h>

namespace vocaby {

void PushRoutes::install(Router &router)
{
    router.get("push", [url = pushUrl_](RequestContext &ctx, httplib::Response &res) {
        ctx.requireClientAccess();
        Reply::ok(res, Json{{"url", url}});
    });
}

} // namespace vocaby
