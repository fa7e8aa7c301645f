#pragma once

#include "app_global.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct AppleSignInResult
{
    bool ok = false;
    QString error; // readable text when not ok
    QString userIdentifier;
    QString email;
    QString givenName;
    QString familyName;
    QString identityToken; // secret
};

// Sign in with an Apple ID. Only macOS offers it; on other systems
// isAvailable() is false and signIn fails.
class APP_EXPORT AppleSignInService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    using Callback = std::function<void(const AppleSignInResult &)>;

    virtual bool isAvailable() const = 0;
    // scopes: "email", "fullName". The callback runs later on the event loop.
    virtual void signIn(const QStringList &scopes, Callback done) = 0;
};
