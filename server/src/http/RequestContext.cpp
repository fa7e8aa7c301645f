#include "http/RequestContext.h"

#include "http/TrustedProxies.h"
#include "services/ServiceError.h"
#include "services/SessionService.h"
#include "util/ObjectId.h"
#include "util/Text.h"

#include <httplib.h>

namespace vocaby {

RequestContext::RequestContext(const httplib::Request &req, SessionService &sessions, const TrustedProxies &proxies)
    : req_(req)
    , sessions_(sessions)
    , proxies_(proxies)
{}

std::string RequestContext::bearer() const
{
    std::string header = req_.get_header_value("Authorization");
    if (header.size() < 7 || Text::asciiLower(header.substr(0, 7)) != "bearer ")
        return {};
    return Text::trim(header.substr(7));
}

Caller RequestContext::requireSession()
{
    auto caller = sessions_.authenticate(bearer());
    if (!caller)
        throw ServiceError::unauthorized();
    return *caller;
}

void RequestContext::requireClientAccess()
{
    std::string token = bearer();
    if (sessions_.isClientToken(token))
        return;
    if (!sessions_.authenticate(token))
        throw ServiceError::unauthorized();
}

const Json &RequestContext::body()
{
    if (!body_) {
        Json parsed = Json::parse(req_.body, nullptr, false);
        if (parsed.is_discarded())
            throw ServiceError::badRequest("error.body.json");
        if (!parsed.is_object())
            throw ServiceError::badRequest("error.body.object");
        body_ = std::move(parsed);
    }
    return *body_;
}

std::string RequestContext::idParam(std::size_t index) const
{
    std::string id = index < req_.matches.size() ? std::string(req_.matches[index]) : std::string();
    if (!ObjectId::isValid(id))
        throw ServiceError::badRequest("error.id.invalid");
    return Text::asciiLower(id);
}

std::string RequestContext::clientAddress() const
{
    if (proxies_.empty())
        return req_.remote_addr;
    std::vector<std::string> forwardedFor;
    auto [from, to] = req_.headers.equal_range("X-Forwarded-For");
    for (auto it = from; it != to; ++it)
        forwardedFor.push_back(it->second);
    return proxies_.clientAddress(req_.remote_addr, forwardedFor);
}

std::optional<std::string> RequestContext::query(const std::string &name) const
{
    if (!req_.has_param(name.c_str()))
        return std::nullopt;
    return req_.get_param_value(name.c_str());
}

} // namespace vocaby
