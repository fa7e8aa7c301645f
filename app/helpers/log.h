#pragma once

#include "app_global.h"

#include <QString>


// The system's logger: error entries through the "vocaby.log" category.
// Writes only in debug builds (assertions enabled); silent in release builds.
class APP_EXPORT Log
{
public:
    static void e(const QString &message);
    static void d(const QString &message);
};
