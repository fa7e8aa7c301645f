#pragma once
#include "http/Reply.h"
#include "http/Router.h"

#include <httplib.h>

#include <string>
#include <utility>

namespace vocaby {

// The three routes every stored record kind has below its path ("sets", "folders",
// "words"): read one (GET <path>/<id>), change one (POST <path>/<id>) and delete one
// (GET <path>/delete/<id>). The service decides who may; the replies carry
// "<kind>.updated" and "<kind>.deleted".
//
//   readInput(RequestContext &) -> Service::Input
//   toJson(const Record &, const Caller &) -> Json
template<typename Service, typename ReadInput, typename ToJson>
void installRecordRoutes(Router &router, const std::string &path, const std::string &kind, Service &service,
                         ReadInput readInput, ToJson toJson)
{
    router.get(path + "/delete/([^/]+)", [&service, kind](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        service.remove(caller, ctx.idParam(1));
        Reply::ok(res, nullptr, kind + ".deleted");
    });
    router.get(path + "/([^/]+)", [&service, toJson](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        Reply::ok(res, toJson(service.get(caller, ctx.idParam(1)), caller));
    });
    router.post(
        path + "/([^/]+)",
        [&service, kind, readInput = std::move(readInput), toJson](RequestContext &ctx, httplib::Response &res) {
            Caller caller = ctx.requireSession();
            std::string id = ctx.idParam(1);
            Reply::ok(res, toJson(service.update(caller, id, readInput(ctx)), caller), kind + ".updated");
        });
}

} // namespace vocaby
