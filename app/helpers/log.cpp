#include "helpers/log.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLog, "vocaby.log")

void Log::e(const QString &message)
{
#ifndef NDEBUG
    qCCritical(lcLog).noquote() << message;
#else
    Q_UNUSED(message);
#endif
}

void Log::d(const QString &message)
{
#ifndef NDEBUG
    qCDebug(lcLog).noquote() << message;
#else
    Q_UNUSED(message);
#endif
}
