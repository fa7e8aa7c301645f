#pragma once

#include "app_global.h"

#include <QObject>
#include <QString>

#include <functional>

// A Google account after a sign-in. Tokens are secrets: never log them.
struct GoogleAccount
{
    QString id; // the account's subject identifier
    QString email;
    QString displayName;
    QString photoUrl;
    QString idToken;
    QString accessToken;
};

struct GoogleSignInResult
{
    enum class Status { Success, Cancelled, Failed };
    Status status = Status::Failed;
    QString error; // readable text when Failed or Cancelled
    GoogleAccount account;
};

// Google Sign-In with the standard scopes (openid, email, profile).
class APP_EXPORT GoogleSignInService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    using Callback = std::function<void(const GoogleSignInResult &)>;

    // False when the deployment names no client id: then signIn fails.
    virtual bool isConfigured() const = 0;
    // Lets the learner choose an account (in the system browser on the
    // desktop). The callback runs later on the event loop, exactly once;
    // a sign-in that is already running is cancelled first.
    virtual void signIn(Callback done) = 0;
    // Ends a running sign-in with status Cancelled.
    virtual void cancel() = 0;
    virtual bool isSignedIn() const = 0;
    virtual GoogleAccount currentAccount() const = 0;
    // Forgets the signed-in account.
    virtual void signOut() = 0;
};
