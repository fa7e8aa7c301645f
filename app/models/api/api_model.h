#pragma once

#include "app_global.h"

#include <QString>

#include <nlohmann/json.hpp>

// The reply envelope's common part. Typed replies (LoginModel, ...) derive
// from it and read their own members in fromJson.
class APP_EXPORT ApiModel
{
public:
    virtual ~ApiModel();

    QString message = QStringLiteral("unknown");
    bool success = false;
    int retryAfter = 0; // "retry_after" of a refusal for too many attempts: seconds to wait

    // Fills message and success, then runs fromJson. True when the reply was
    // read; false (with parseError() set) when fromJson found a wrong member.
    // Nothing is thrown.
    bool parse(const nlohmann::ordered_json &reply);
    const QString &parseError() const { return m_parseError; }

protected:
    // Subclasses read their members here; they may throw (nlohmann's errors
    // or std::runtime_error), parse() turns that into a failure.
    virtual void fromJson(const nlohmann::ordered_json &reply);

private:
    QString m_parseError;
};
