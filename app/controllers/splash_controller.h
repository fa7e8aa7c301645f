#pragma once

#include "controllers/sign_in_outcome.h"
#include "navigation/controller.h"

#include <QPointer>

class SocialSignIn;

// Controller of the welcome screen: the version line and the social
// sign-ins, which the learner can cancel while they run. Opened through "/ln/<code>", it switches the interface language
// and, 100 ms later, leaves the welcome screen as the only route.
class APP_EXPORT SplashController : public Controller
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString version READ version NOTIFY versionChanged)
public:
    static constexpr int languageRouteDelayMs = 100;

    explicit SplashController(QObject *parent = nullptr);
    // Leaving the welcome screen cancels the sign-in that runs.
    ~SplashController() override;

    void onInit() override;

    bool busy() const { return m_busy; }
    QString version() const { return m_version; }

    // Each runs one sign-in unless one is running; busy while it runs.
    Q_INVOKABLE void loginGoogle();
    Q_INVOKABLE void loginApple();
    // Abandons the running sign-in: busy clears at once, no bar is shown,
    // and nothing that comes back later signs anybody in.
    Q_INVOKABLE void cancelSignIn();

    // What the screen does with a finished sign-in.
    static void react(const SignInOutcome &outcome);

signals:
    void busyChanged();
    void versionChanged();

private:
    void setBusy(bool busy);
    // The sign-in's report: busy ends and the screen reacts.
    void signedIn(const SignInOutcome &outcome);

    bool m_busy = false;
    QPointer<SocialSignIn> m_signIn;
    QString m_version;
};
