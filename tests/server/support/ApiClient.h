#pragma once
#include "util/Json.h"

#include <map>
#include <memory>
#include <string>

namespace httplib {
class Client;
}

namespace vocaby::test {

using vocaby::Json;

struct ApiResponse
{
    int status = 0;
    std::string contentType;
    std::string retryAfter; // the Retry-After header, or empty
    std::string raw;
    std::map<std::string, std::string> headers; // names as the server wrote them
    Json body;                                  // discarded when the body is not JSON

    bool success() const { return body.is_object() && body.value("success", false) == true; }
    std::string message() const { return body.is_object() ? body.value("message", std::string()) : std::string(); }
    const Json &data() const { return body.at("data"); }
};

// HTTP client of the API base "/api/", sending the client's two fixed headers.
class ApiClient
{
public:
    ApiClient(const std::string &host, int port);
    ~ApiClient();
    ApiResponse get(const std::string &path, const std::string &bearer,
                    const std::map<std::string, std::string> &query = {});
    ApiResponse post(const std::string &path, const std::string &bearer, const Json &body);
    ApiResponse postRaw(const std::string &path, const std::string &bearer, const std::string &body);
    // A path outside the API base ("/activate?token=..."), with any extra headers.
    ApiResponse getPage(const std::string &pathAndQuery, const std::map<std::string, std::string> &headers = {});
    ApiResponse postForm(const std::string &path, const std::map<std::string, std::string> &fields);

private:
    std::unique_ptr<httplib::Client> client_;
};

} // namespace vocaby::test
