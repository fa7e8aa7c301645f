#include "helpers/data_export_file.h"

#include "platform/channels.h"
#include "platform/path_provider_service.h"
#include "platform/service_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

QString DataExportFile::folder()
{
    if (auto *paths = ServiceRegistry::instance().get<PathProviderService>(Channels::pathProvider)) {
        for (const QString &candidate : {paths->downloadsDirectory(), paths->applicationDocumentsDirectory()}) {
            if (!candidate.isEmpty())
                return candidate;
        }
    }
    return QDir::homePath();
}

QString DataExportFile::freePath(const QString &folder, const QDate &day)
{
    const QString stem = folder + QStringLiteral("/vocaby-") + day.toString(Qt::ISODate);
    QString path = stem + QStringLiteral(".json");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".json");
    return path;
}

QString DataExportFile::save(const QByteArray &bytes, const QDate &day)
{
    const QString path = freePath(folder(), day);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QString();
    return path;
}
