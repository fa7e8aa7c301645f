#pragma once
#include <functional>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace vocaby {

// The one place that turns failures into the reply envelope: refusals of the
// services, storage failures, unexpected exceptions, and httplib's own errors
// (unknown path, oversized body, malformed request).
class ErrorHandler
{
public:
    static void install(httplib::Server &server);
    // Runs a handler and answers any exception it throws with the envelope.
    static void guard(const httplib::Request &req, httplib::Response &res, const std::function<void()> &handler);
};

} // namespace vocaby
