#pragma once

#include "app_global.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Who is signed in: the user record kept in the settings store, re-read on
// every question.
class APP_EXPORT AuthController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using UserRecord = QMap<QString, QString>;

    static std::optional<UserRecord> _readUser();
    Q_INVOKABLE static bool isLogin();
    Q_INVOKABLE static QString userEmail();
    Q_INVOKABLE static QString photoUrl();
    Q_INVOKABLE static QString vocabyUserID();
    static QString firebaseAuthToken();

    explicit AuthController(QObject *parent = nullptr);
};
