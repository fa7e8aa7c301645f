#pragma once

#include "app_global.h"

#include <QString>

// Why an operation failed: a text for the log, the kind of failure, and the
// HTTP status when a server answered.
struct APP_EXPORT Failure
{
    enum class Kind {
        Data,         // a reply or record that could not be read
        Transport,    // no answer: the server could not be reached
        Refused,      // the server answered with an error status
        SessionEnded, // the server no longer knows the session; it has been ended here
    };

    QString text;
    Kind kind = Kind::Data;
    int status = 0;
    int retryAfter = 0; // seconds to wait, of a refusal for too many attempts (Retry-After)

    // The translation key that tells the learner what went wrong: the
    // server's own error key, "error.connection" when it could not be
    // reached, else "error.unknown".
    QString messageKey() const;
};
