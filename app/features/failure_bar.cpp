/*
 * Reports a failed operation: show logs the detail and, unless the session ended, shows the
 * translated message in an error bar.
 */
#include "features/failure_bar.h"

#include "helpers/app_translations.h"
#include "helpers/log.h"
#include "helpers/snackbar_helper.h"

#include <algorithm>

namespace FailureBar {

QString text(const QString &messageKey, int retryAfterSeconds)
{
    QString message = ::tr(messageKey);
    if (messageKey == QLatin1String("error.attempts"))
        message.replace(QLatin1String("@count"), QString::number(std::max(1, (retryAfterSeconds + 59) / 60)));
    return message;
}

void show(const Failure &failure, const QString &what)
{
    Log::e(what + QStringLiteral(": ") + failure.text);
    if (failure.kind != Failure::Kind::SessionEnded)
        SnackbarHelper::showError(text(failure.messageKey(), failure.retryAfter));
}

} // namespace FailureBar
