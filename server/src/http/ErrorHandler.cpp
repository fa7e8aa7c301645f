/*
 * Turns failures into Reply::error replies from two entry points: the error and exception handlers
 * installed on the httplib server, and guard for callers that run a handler themselves. Service
 * errors carry their own status, key, form and retry delay. Storage errors split into conflict,
 * unavailable and other, and any remaining exception becomes a logged 500.
 */
#include "http/ErrorHandler.h"

#include "http/Reply.h"
#include "repository/Database.h"
#include "services/ServiceError.h"
#include "util/Log.h"

#include <httplib.h>

namespace vocaby {
namespace {

// Gives the message key for a status that httplib set itself. 405 shares the not-found key and 414
// shares the invalid-request key; any status not listed falls to error.unknown.
std::string keyForStatus(int status)
{
    switch (status) {
    case 400:
        return "error.request.invalid";
    case 401:
        return "error.unauthorized";
    case 403:
        return "error.forbidden";
    case 404:
        return "error.notfound";
    case 405:
        return "error.notfound";
    case 413:
        return "error.body.large";
    case 414:
        return "error.request.invalid";
    case 429:
        return "error.attempts";
    case 503:
        return "error.storage.unavailable";
    default:
        return "error.unknown";
    }
}

void answerException(const httplib::Request &req, httplib::Response &res, std::exception_ptr ep)
{
    try {
        std::rethrow_exception(ep);
    } catch (const ServiceError &e) {
        Reply::error(res, e.status(), e.messageKey(), e.form(), e.retryAfter());
    } catch (const DbError &e) {
        // A violated constraint becomes 409 and writes no log line.
        if (e.kind() == DbError::Kind::Constraint) {
            Reply::error(res, 409, "error.conflict");
        } else if (e.kind() == DbError::Kind::Unavailable) {
            // Only the storage failure is logged here, not the request path.
            Log::error("vocaby.store", std::string("storage unavailable: ") + e.what());
            Reply::error(res, 503, "error.storage.unavailable");
        } else {
            Log::error("vocaby.store", req.method + " " + req.path + ": " + e.what());
            Reply::error(res, 500, "error.unknown");
        }
    } catch (const std::exception &e) {
        Log::error("vocaby.http", req.method + " " + req.path + ": " + e.what());
        Reply::error(res, 500, "error.unknown");
    } catch (...) {
        // An exception not derived from std::exception has no text to log, so it becomes a bare
        // 500.
        Reply::error(res, 500, "error.unknown");
    }
}

} // namespace

void ErrorHandler::install(httplib::Server &server)
{
    httplib::Server::HandlerWithResponse fill = [](const httplib::Request &, httplib::Response &res) {
        // A reply whose body a route already filled, such as the dictionary's notFound body, is
        // left alone. Only an empty error reply gets the envelope with the key for its status.
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        Reply::error(res, res.status, keyForStatus(res.status));
        return httplib::Server::HandlerResponse::Handled;
    };
    server.set_error_handler(fill);
    server.set_exception_handler([](const httplib::Request &req, httplib::Response &res, std::exception_ptr ep) {
        answerException(req, res, ep);
    });
}

void ErrorHandler::guard(const httplib::Request &req, httplib::Response &res, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        // current_exception keeps the thrown type, so guard sorts failures exactly as the server's
        // exception handler does.
        answerException(req, res, std::current_exception());
    }
}

} // namespace vocaby
