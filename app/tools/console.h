#pragma once

#include "app_global.h"

#include <QString>

// Logger of the quillet tools: an error line through the "quillet.console"
// category (debug builds only, silent while tests run) and always the plain
// text on standard output.
class APP_EXPORT Console
{
public:
    static void e(const QString &message);
    // True when the environment variable QUILLET_IS_TEST is exactly "true".
    static bool isTestRunning();
};
