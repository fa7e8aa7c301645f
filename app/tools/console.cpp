/*
 * Writes each error line to standard output, and in debug builds outside test runs also logs it as
 * critical under quillet.console.
 */
#include "tools/console.h"

#include <QLoggingCategory>

#include <cstdio>

Q_LOGGING_CATEGORY(lcConsole, "quillet.console")

bool Console::isTestRunning()
{
    return qEnvironmentVariable("QUILLET_IS_TEST") == QLatin1String("true");
}

void Console::e(const QString &message)
{
#ifndef NDEBUG
    if (!isTestRunning())
        qCCritical(lcConsole).noquote() << message;
#endif
    const QByteArray line = message.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    // Flushed so the line shows at once.
    std::fflush(stdout);
}
