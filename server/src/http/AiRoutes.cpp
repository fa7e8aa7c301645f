#include "http/AiRoutes.h"

#include "http/Reply.h"

#include <httplib.h>

namespace vocaby {

void AiRoutes::install(Router &router) {
    auto unavailable = [](RequestContext &ctx, httplib::Response &res) {
        ctx.requireSession();
        Reply::error(res, 503, "error.ai.unavailable");
    };
    router.get("ai/.*", unavailable);
    router.post("ai/.*", unavailable);
}

} // namespace vocaby
