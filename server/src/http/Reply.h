#pragma once
#include "util/Json.h"

#include <cstdint>

namespace httplib {
struct Response;
}

namespace vocaby {

// Writes the reply envelope: one JSON object in UTF-8 with an explicit character set.
class Reply
{
public:
    static void json(httplib::Response &res, int status, const Json &body);
    // A body already written as JSON.
    static void json(httplib::Response &res, int status, std::string &&body);
    // {"success": true, "message": key, "data": data}
    static void ok(httplib::Response &res, const Json &data, const std::string &messageKey = "success");
    // {"success": true, "message": "success", "data": [...], "paging": {...}}
    static void list(httplib::Response &res, Json data, Json paging);
    // {"success": false, "message": key[, "form": {...}][, "retry_after": seconds]}; with a
    // wait, the Retry-After header too.
    static void error(httplib::Response &res, int status, const std::string &messageKey, const Json &form = Json(),
                      std::int64_t retryAfterSeconds = 0);
    static void html(httplib::Response &res, int status, const std::string &page);
    // The Retry-After header: seconds until a refused request may be tried again.
    static void retryAfter(httplib::Response &res, std::int64_t seconds);
};

} // namespace vocaby
