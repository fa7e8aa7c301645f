#pragma once

#include "app_global.h"

#include <QObject>
#include <QUrl>

class APP_EXPORT UrlLauncherService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // False when no program could be started for the address.
    virtual bool openUrl(const QUrl &url) = 0;
};
