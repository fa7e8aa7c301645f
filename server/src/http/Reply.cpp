#include "http/Reply.h"

#include <httplib.h>

namespace vocaby {

void Reply::json(httplib::Response &res, int status, const Json &body)
{
    json(res, status, body.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void Reply::json(httplib::Response &res, int status, std::string &&body)
{
    res.status = status;
    // As set_content does, but the body is moved in, not copied.
    res.body = std::move(body);
    res.headers.erase("Content-Type");
    res.set_header("Content-Type", "application/json; charset=utf-8");
}

void Reply::ok(httplib::Response &res, const Json &data, const std::string &messageKey)
{
    Json body = Json::object();
    body["success"] = true;
    body["message"] = messageKey;
    body["data"] = data;
    json(res, 200, body);
}

void Reply::list(httplib::Response &res, Json data, Json paging)
{
    Json body = Json::object();
    body["success"] = true;
    body["message"] = "success";
    body["data"] = std::move(data);
    body["paging"] = std::move(paging);
    json(res, 200, body);
}

void Reply::error(httplib::Response &res, int status, const std::string &messageKey, const Json &form,
                  std::int64_t retryAfterSeconds)
{
    Json body = Json::object();
    body["success"] = false;
    body["message"] = messageKey;
    if (form.is_object())
        body["form"] = form;
    if (retryAfterSeconds > 0) {
        body["retry_after"] = retryAfterSeconds;
        retryAfter(res, retryAfterSeconds);
    }
    json(res, status, body);
}

void Reply::retryAfter(httplib::Response &res, std::int64_t seconds)
{
    res.set_header("Retry-After", std::to_string(seconds));
}

void Reply::html(httplib::Response &res, int status, const std::string &page)
{
    res.status = status;
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_content(page, "text/html; charset=utf-8");
}

} // namespace vocaby
