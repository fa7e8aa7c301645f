/*
 * Turns each route into a cpp-httplib handler. API routes get the "/api/" prefix, raw ones keep
 * their path, and every call builds a RequestContext and runs the route's handler inside
 * ErrorHandler::guard.
 */
#include "http/Router.h"

#include "http/ErrorHandler.h"

#include <httplib.h>

namespace vocaby {

std::function<void(const httplib::Request &, httplib::Response &)> Router::wrap(Handler handler)
{
    // The router itself lives only while routes are installed; handlers keep the context.
    ApiContext &context = context_;
    // Captures the ApiContext by reference, not the Router, so the handlers stay valid after the
    // Router is gone as long as the ApiContext lives.
    return [&context, handler](const httplib::Request &req, httplib::Response &res) {
        ErrorHandler::guard(req, res, [&] {
            // Built inside the guard, so a failure while reading the request is answered like any
            // handler error.
            RequestContext ctx(req, context.sessions, context.trustedProxies);
            handler(ctx, res);
        });
    };
}

void Router::get(const std::string &pattern, Handler handler)
{
    server_.Get("/api/" + pattern, wrap(handler));
}
void Router::post(const std::string &pattern, Handler handler)
{
    server_.Post("/api/" + pattern, wrap(handler));
}
void Router::rawGet(const std::string &path, Handler handler)
{
    server_.Get(path, wrap(handler));
}
void Router::rawPost(const std::string &path, Handler handler)
{
    server_.Post(path, wrap(handler));
}

} // namespace vocaby
