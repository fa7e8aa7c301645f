#pragma once

#include "app_global.h"

#include <QString>

#include <nlohmann/json.hpp>

// Outcome of ApiInteface::post: the reply object, or a failure text (the
// server's "message", "error.unknown", or the transport or decoding error).
class APP_EXPORT ApiResult
{
public:
    static ApiResult success(nlohmann::ordered_json value)
    {
        ApiResult result;
        result.m_ok = true;
        result.m_value = std::move(value);
        return result;
    }
    static ApiResult failure(QString error)
    {
        ApiResult result;
        result.m_error = std::move(error);
        return result;
    }

    bool ok() const { return m_ok; }
    // The reply object; an empty object on failure.
    const nlohmann::ordered_json &value() const { return m_value; }
    // The failure text; empty on success.
    const QString &error() const { return m_error; }

private:
    ApiResult() = default;
    bool m_ok = false;
    nlohmann::ordered_json m_value = nlohmann::ordered_json::object();
    QString m_error;
};
