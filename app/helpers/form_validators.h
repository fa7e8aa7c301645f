#pragma once

#include "app_global.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Validators of the account forms. Each returns the translation key of the
// problem, or "" when the text is acceptable.
class APP_EXPORT FormValidators : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static QString validateEmail(const QString &value);
    Q_INVOKABLE static QString validatePassword(const QString &value);
    Q_INVOKABLE static QString validateName(const QString &value);
};
