#pragma once

#include "app_global.h"
#include "models/failure.h"

#include <QString>

// How a controller reports an operation that failed: the detail goes to the
// log, the learner gets the "Error" bar with the translated message. A
// failure that ended the session shows nothing here: the session guard has
// already said "Please sign in again" once for every request that failed.
namespace FailureBar {

APP_EXPORT void show(const Failure &failure, const QString &what);
// The translated message of a key; "error.attempts" says in how many minutes
// (at least one) to try again.
APP_EXPORT QString text(const QString &messageKey, int retryAfterSeconds = 0);

} // namespace FailureBar
