#pragma once

#include "app_global.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Opens addresses in the learner's default browser.
class APP_EXPORT LinkHelper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // False when no browser could be started (or no service is registered).
    Q_INVOKABLE static bool openUrl(const QString &address);
    Q_INVOKABLE static bool openPrivacyPolicy();
};
