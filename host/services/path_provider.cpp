/*
 * Resolves standard folders through QStandardPaths, each through one helper that also creates the
 * folder. Callers get an absolute path that exists, or the empty text when the platform has no
 * such location.
 */
#include "services/path_provider.h"

#include <QDir>

QString PathProvider::existing(QStandardPaths::StandardLocation location, const QString &sub)
{
    QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return QString();
    if (!sub.isEmpty())
        path += QLatin1Char('/') + sub;
    // mkpath also succeeds for a folder that already exists; if it fails, the empty text is
    // returned instead of a path that is not there.
    if (!QDir().mkpath(path))
        return QString();
    return QDir(path).absolutePath();
}

QString PathProvider::temporaryDirectory() const
{
    return existing(QStandardPaths::TempLocation);
}

QString PathProvider::applicationSupportDirectory() const
{
    return existing(QStandardPaths::GenericDataLocation, QStringLiteral("vocaby"));
}

QString PathProvider::applicationDocumentsDirectory() const
{
    return existing(QStandardPaths::DocumentsLocation);
}

QString PathProvider::applicationCacheDirectory() const
{
    return existing(QStandardPaths::GenericCacheLocation, QStringLiteral("vocaby"));
}

QString PathProvider::downloadsDirectory() const
{
    return existing(QStandardPaths::DownloadLocation);
}
