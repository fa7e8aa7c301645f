#pragma once

#include "app_global.h"

#include <QString>

class APP_EXPORT StringHelper
{
public:
    // Trimmed, every run of white space replaced by one space.
    static QString trimfull(const QString &text);
    // For one-line display: unchanged when shorter than 71 characters, else
    // the first 70 characters and "...". Characters are code points, so a
    // surrogate pair is never cut in half.
    static QString sub(const QString &text);
    // Number of code points (a surrogate pair counts once).
    static qsizetype length(const QString &text);
};
