#pragma once

#include "app_global.h"
#include "controllers/sign_in_outcome.h"
#include "core/session.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class SocialSignIn;

// The operations that start and end a sign-in; who is signed in is read
// from the Session (the settings store), re-read on every question.
class APP_EXPORT AuthController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using UserRecord = Session::UserRecord;
    using Done = std::function<void()>;
    using SignInDone = std::function<void(const SignInOutcome &)>;

    static std::optional<UserRecord> _readUser();
    Q_INVOKABLE static bool isLogin();
    Q_INVOKABLE static QString userEmail();
    Q_INVOKABLE static QString photoUrl();
    Q_INVOKABLE static QString vocabyUserID();
    static QString firebaseAuthToken();

    // Signs out: the user record first (so isLogin() is false at once), then
    // the identity services, then the stored tokens and user id. The server
    // is told to forget the session. done runs when everything is removed.
    static void logout(Done done);
    Q_INVOKABLE static void logout() { logout({}); }
    // The local steps of logout alone, for a session the server has already
    // ended: nothing is sent.
    static void endLocalSession(Done done);

    // {"platform", "os", "version", "app", "build"} as JSON text.
    static void getDeviceType(QObject *context, std::function<void(const QString &)> done);
    static QString deviceTypeText();
    static QString getPlatform();
    static QString getOS();
    static QString getOSVersion();
    static bool runsOnMacOS();

    // Social sign-in: the stored record, none, or a failure. Each returns the
    // running sign-in, which can be cancelled until it has reported.
    static SocialSignIn *loginWithGoogle(QObject *context, SignInDone done);
    static SocialSignIn *loginWithApple(QObject *context, SignInDone done);

    explicit AuthController(QObject *parent = nullptr);
};
