#pragma once

#include "app_global.h"

#include <QObject>
#include <QString>

class APP_EXPORT PackageInfoService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QString appName() const = 0;
    virtual QString version() const = 0;
    virtual QString buildNumber() const = 0;
};
