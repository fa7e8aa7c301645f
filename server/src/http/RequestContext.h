#pragma once
#include "services/Caller.h"
#include "util/Json.h"

#include <optional>
#include <string>

namespace httplib {
struct Request;
}

namespace vocaby {

class SessionService;
class TrustedProxies;

// One request as the routes see it: its bearer value, its caller and its JSON body.
class RequestContext
{
public:
    RequestContext(const httplib::Request &req, SessionService &sessions, const TrustedProxies &proxies);
    const httplib::Request &request() const { return req_; }
    std::string bearer() const;
    // The address the request came from: the peer of the connection, or the client
    // a trusted load balancer names in X-Forwarded-For.
    std::string clientAddress() const;
    // The signed-in user, or a 401 refusal.
    Caller requireSession();
    // The client token or any session (account forms before sign-in).
    void requireClientAccess();
    // The body as a JSON object, or a 400 refusal.
    const Json &body();
    // Path capture `index` as a record identifier (24 hex digits), or a 400 refusal.
    std::string idParam(std::size_t index) const;
    std::optional<std::string> query(const std::string &name) const;

private:
    const httplib::Request &req_;
    SessionService &sessions_;
    const TrustedProxies &proxies_;
    std::optional<Json> body_;
};

} // namespace vocaby
