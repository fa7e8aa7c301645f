#pragma once

#include "app_global.h"

#include <QString>

// The bars that end an import of words (how many were refused, or, when the
// learner cancelled it, how many were added before that) and an export to a
// file (where it went). They stay until closed.
class APP_EXPORT ImportBars
{
public:
    static void notAdded(int count);
    static void cancelled(int added);
    static void exported(const QString &path);
};
