#pragma once

#include "app_global.h"

#include <QString>

// Normalised relative path: "." and ".." resolved, repeated and trailing
// separators dropped, one leading separator removed, "\" turned into "/".
// "/words/" gives "words", "/" gives "".
APP_EXPORT QString pathNorm(const QString &path);
