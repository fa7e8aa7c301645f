/*
 * Turns API calls into httplib requests for the tests and turns their answers into ApiResponse
 * values. get and post build targets under "/api/", while getPage and postForm use the path as
 * given. Each request goes through one kept-alive client, and each result passes through convert,
 * which copies the status, chosen headers and raw body and parses that body as JSON.
 */
#include "support/ApiClient.h"

#include "util/Text.h"

#include <httplib.h>

namespace vocaby::test {
namespace {

ApiResponse convert(const httplib::Result &result)
{
    ApiResponse r;
    // No result means the connection failed or timed out; status -1 marks it, and every other
    // field keeps its default.
    if (!result) {
        r.status = -1;
        return r;
    }
    r.status = result->status;
    r.contentType = result->get_header_value("Content-Type");
    r.retryAfter = result->get_header_value("Retry-After");
    r.raw = result->body;
    r.headers.insert(result->headers.begin(), result->headers.end());
    // Parsing with exceptions off means a non-JSON body yields a discarded value instead of
    // throwing, and message() and success() then read as empty and false.
    r.body = Json::parse(r.raw, nullptr, false);
    return r;
}

httplib::Headers headers(const std::string &bearer)
{
    return {{"Authorization", "Bearer " + bearer}};
}

} // namespace

ApiClient::ApiClient(const std::string &host, int port)
    : client_(std::make_unique<httplib::Client>(host, port))
{
    // One connection is reused across calls, and the 60-second read timeout leaves room for slow
    // endpoints.
    client_->set_read_timeout(60, 0);
    client_->set_keep_alive(true);
}

ApiClient::~ApiClient() = default;

ApiResponse ApiClient::get(const std::string &path, const std::string &bearer,
                           const std::map<std::string, std::string> &query)
{
    // Like the client, the query part is always attached (a bare "?" when empty).
    std::string target = "/api/" + path + (path.find('?') == std::string::npos ? "?" : "");
    // Query pairs come in key order, since std::map is sorted. For example, "sets" with {b:2}
    // gives "/api/sets?b=2", "x?a=1" with {b:2} gives "/api/x?a=1&b=2", and "sets" with no pairs
    // gives "/api/sets?".
    bool first = path.find('?') == std::string::npos;
    for (const auto &[k, v] : query) {
        target += (first ? "" : "&") + Text::urlEncode(k) + "=" + Text::urlEncode(v);
        first = false;
    }
    auto h = headers(bearer);
    h.emplace("Content-Type", "application/json");
    return convert(client_->Get(target.c_str(), h));
}

ApiResponse ApiClient::post(const std::string &path, const std::string &bearer, const Json &body)
{
    return postRaw(path, bearer, body.dump());
}

ApiResponse ApiClient::postRaw(const std::string &path, const std::string &bearer, const std::string &body)
{
    return convert(client_->Post(("/api/" + path).c_str(), headers(bearer), body, "application/json; charset=utf-8"));
}

ApiResponse ApiClient::getPage(const std::string &pathAndQuery, const std::map<std::string, std::string> &headers)
{
    return convert(client_->Get(pathAndQuery.c_str(), httplib::Headers(headers.begin(), headers.end())));
}

ApiResponse ApiClient::postForm(const std::string &path, const std::map<std::string, std::string> &fields)
{
    // The fields are sent as a form body to the path as given, outside the API base and without a
    // bearer header.
    httplib::Params params(fields.begin(), fields.end());
    return convert(client_->Post(path.c_str(), params));
}

} // namespace vocaby::test
