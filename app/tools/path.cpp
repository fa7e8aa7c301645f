#include "tools/path.h"

#include <QDir>

QString pathNorm(const QString &path)
{
    QString text = path;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // cleanPath turns "" into "" and "x/" into "x"; it keeps a root "/".
    QString result = QDir::cleanPath(text);
    if (result == QLatin1String("."))
        result.clear();
    if (result.startsWith(QLatin1Char('/')))
        result.remove(0, 1);
    return result;
}
