#pragma once
#include "util/Json.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vocaby {

// A refusal with an HTTP status, a message key of the client and, for forms,
// per-field results. The error handler turns it into the reply envelope.
class ServiceError : public std::runtime_error
{
public:
    ServiceError(int status, std::string messageKey, Json form = Json())
        : std::runtime_error(messageKey)
        , status_(status)
        , message_(std::move(messageKey))
        , form_(std::move(form))
    {}
    int status() const { return status_; }
    const std::string &messageKey() const { return message_; }
    const Json &form() const { return form_; }

    static ServiceError badRequest(const std::string &key) { return {400, key}; }
    static ServiceError unauthorized() { return {401, "error.unauthorized"}; }
    static ServiceError forbidden() { return {403, "error.forbidden"}; }
    static ServiceError notFound(const std::string &key) { return {404, key}; }
    // 429: too many attempts; one more is allowed after `seconds`.
    static ServiceError tooManyAttempts(std::int64_t seconds)
    {
        ServiceError e(429, "error.attempts");
        e.retryAfter_ = seconds;
        return e;
    }
    // Seconds until a refused attempt may be tried again (429), else 0.
    std::int64_t retryAfter() const { return retryAfter_; }

private:
    int status_;
    std::string message_;
    Json form_;
    std::int64_t retryAfter_ = 0;
};

// Per-field results of a submitted form: {"name": {"value", "error", "success"}}.
class FormErrors
{
public:
    void ok(const std::string &field, const std::string &value)
    {
        form_[field] = {{"value", value}, {"success", true}};
    }
    void fail(const std::string &field, const std::string &value, const std::string &errorKey)
    {
        form_[field] = {{"value", value}, {"error", errorKey}, {"success", false}};
        failed_ = true;
    }
    bool failed() const { return failed_; }
    const Json &json() const { return form_; }
    void throwIfFailed(int status = 400, const std::string &key = "error.validation") const
    {
        if (failed_)
            throw ServiceError(status, key, form_);
    }

private:
    Json form_ = Json::object();
    bool failed_ = false;
};

} // namespace vocaby
