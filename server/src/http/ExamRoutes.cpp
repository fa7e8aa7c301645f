/*
 * Installs ai/make_exam/<set id>. It passes the body's optional email, type and language with the
 * set to the exam service, and replies with the exam in the ok envelope.
 */
#include "http/ExamRoutes.h"

#include "http/JsonInput.h"
#include "http/Reply.h"
#include "services/ExamService.h"

#include <httplib.h>

namespace vocaby {

void ExamRoutes::install(Router &router)
{
    ApiContext &api = router.context();
    router.post("ai/make_exam/([^/]+)", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        std::string setId = ctx.idParam(1);
        JsonInput in(ctx.body());
        ExamService::Request request{in.text("email"), in.text("type"), in.text("language")};
        in.finish();
        Reply::ok(res, api.exams.make(caller, setId, request).toJson());
    });
}

} // namespace vocaby
