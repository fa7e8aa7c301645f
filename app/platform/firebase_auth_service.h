#pragma once

#include "app_global.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

// The signed-in user of the identity service.
struct FirebaseUser
{
    QString uid;
    QString email;
    QString displayName;
    QString photoUrl;
    QString phoneNumber;
    QString tenantId;
    QString providerId;   // "google.com", ...
    QString refreshToken; // secret: never log it
    bool emailVerified = false;
    bool isAnonymous = false;
    QDateTime creationTime;   // UTC; invalid when unknown
    QDateTime lastSignInTime; // UTC; invalid when unknown
};

// Outcome of a call to the identity service. On failure `code` is a short
// machine word ("invalid-api-key", "invalid-credential", "user-disabled",
// "network-request-failed", "not-configured", "no-current-user", ...) and
// `message` a readable English text; no token is ever part of either.
struct FirebaseAuthResult
{
    bool ok = false;
    QString code;
    QString message;
    FirebaseUser user;          // set by signInWithCredential on success
    QString idToken;            // set by signInWithCredential and getIdToken on success; secret
    QDateTime idTokenExpiresAt; // UTC
};

// Firebase Authentication. Every callback runs later on the event loop,
// never inside the call that started it, and exactly once.
class APP_EXPORT FirebaseAuthService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    using Callback = std::function<void(const FirebaseAuthResult &)>;

    // False when the deployment names no API key: then every call fails
    // with code "not-configured".
    virtual bool isConfigured() const = 0;

    // Signs in with a credential of an identity provider ("google.com":
    // the provider's identity token and/or access token). On success the
    // user becomes the current user.
    virtual void signInWithCredential(const QString &providerId, const QString &idToken, const QString &accessToken,
                                      Callback done) = 0;
    // The current user's identity token; refreshed first when it expires
    // within five minutes or when forceRefresh is true.
    virtual void getIdToken(bool forceRefresh, Callback done) = 0;

    virtual bool hasCurrentUser() const = 0;
    virtual FirebaseUser currentUser() const = 0;
    // Forgets the current user and its tokens.
    virtual void signOut() = 0;

signals:
    // The current user changed (signed in or signed out).
    void userChanged();
};
