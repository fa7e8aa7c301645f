#include "controllers/splash_controller.h"

#include "controllers/account_bars.h"
#include "controllers/auth_controller.h"
#include "controllers/social_sign_in.h"
#include "features/language_helper.h"
#include "helpers/app_translations.h"
#include "helpers/set_if_changed.h"
#include "helpers/snackbar_helper.h"
#include "navigation/navigator.h"
#include "platform/channels.h"
#include "platform/package_info_service.h"
#include "platform/service_registry.h"
#include "tools/console.h"

#include <QTimer>

SplashController::SplashController(QObject *parent)
    : Controller(parent)
{}

SplashController::~SplashController()
{
    if (m_signIn)
        m_signIn->cancel();
}

void SplashController::onInit()
{
    if (auto *info = ServiceRegistry::instance().get<PackageInfoService>(Channels::packageInfo)) {
        m_version = QStringLiteral("v%1 (%2)").arg(info->version(), info->buildNumber());
        emit versionChanged();
    }
    const QVariant language = parameters().value(QStringLiteral("language"));
    if (!language.isValid())
        return;
    LanguageHelper::instance().changeLanguage(language.toString());
    QTimer::singleShot(languageRouteDelayMs, Navigator::instance(),
                       [] { Navigator::instance()->replaceAll(QStringLiteral("/splash")); });
}

void SplashController::setBusy(bool busy)
{
    setIfChanged(m_busy, busy, this, &SplashController::busyChanged);
}

void SplashController::loginGoogle()
{
    if (m_busy)
        return;
    setBusy(true);
    m_signIn = AuthController::loginWithGoogle(this, [this](const SignInOutcome &outcome) { signedIn(outcome); });
}

void SplashController::loginApple()
{
    if (m_busy)
        return;
    setBusy(true);
    m_signIn = AuthController::loginWithApple(this, [this](const SignInOutcome &outcome) { signedIn(outcome); });
}

void SplashController::cancelSignIn()
{
    if (!m_busy)
        return;
    if (m_signIn)
        m_signIn->cancel();
    m_signIn = nullptr;
    setBusy(false);
}

void SplashController::signedIn(const SignInOutcome &outcome)
{
    m_signIn = nullptr;
    setBusy(false);
    react(outcome);
}

void SplashController::react(const SignInOutcome &outcome)
{
    SnackOptions options;
    options.backgroundColor = AccountBars::orange;
    options.buttonText = ::tr(QStringLiteral("Close"));
    options.onPress = [] { SnackbarHelper::closeAll(); };
    switch (outcome.kind) {
    case SignInOutcome::Kind::SignedIn:
        Navigator::instance()->replaceAll(QStringLiteral("/sets"));
        break;
    case SignInOutcome::Kind::None:
        break;
    case SignInOutcome::Kind::AuthFailed:
        // The identity service's own text stays in the log.
        SnackbarHelper::showSnack(::tr(QStringLiteral("Unknow Error...!")), ::tr(QStringLiteral("Error Auth!")),
                                  options);
        break;
    case SignInOutcome::Kind::Failed:
        Console::e(outcome.error);
        SnackbarHelper::showSnack(::tr(QStringLiteral("error.login")), ::tr(QStringLiteral("Error")), options);
        break;
    }
}
