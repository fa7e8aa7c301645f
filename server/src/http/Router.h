#pragma once
#include "http/ApiContext.h"
#include "http/RequestContext.h"

#include <functional>
#include <string>

namespace httplib {
class Server;
struct Response;
} // namespace httplib

namespace vocaby {

// Registers handlers below the API base path "/api/"; every handler runs inside
// the error handler's guard and gets a RequestContext.
class Router
{
public:
    using Handler = std::function<void(RequestContext &, httplib::Response &)>;
    Router(httplib::Server &server, ApiContext &context)
        : server_(server)
        , context_(context)
    {}
    // `pattern` is a regular expression for the path after "/api/".
    void get(const std::string &pattern, Handler handler);
    void post(const std::string &pattern, Handler handler);
    // Paths outside the API base (the link pages).
    void rawGet(const std::string &path, Handler handler);
    void rawPost(const std::string &path, Handler handler);
    ApiContext &context() { return context_; }

private:
    std::function<void(const httplib::Request &, httplib::Response &)> wrap(Handler handler);
    httplib::Server &server_;
    ApiContext &context_;
};

// One resource's routes; each lives in its own file.
class RouteGroup
{
public:
    virtual ~RouteGroup() = default;
    virtual void install(Router &router) = 0;
};

} // namespace vocaby
