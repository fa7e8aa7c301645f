/*
 * Each override maps to one standard location; the private helper appends an optional subfolder,
 * creates the folder and returns its absolute path, or the empty text.
 */
#pragma once

#include "platform/path_provider_service.h"

#include <QStandardPaths>

// Standard folders from QStandardPaths (the XDG folders on Linux).
class PathProvider : public PathProviderService
{
    Q_OBJECT
public:
    using PathProviderService::PathProviderService;

    QString temporaryDirectory() const override;
    QString applicationSupportDirectory() const override;
    QString applicationDocumentsDirectory() const override;
    QString applicationCacheDirectory() const override;
    QString downloadsDirectory() const override;

private:
    static QString existing(QStandardPaths::StandardLocation location, const QString &sub = QString());
};
