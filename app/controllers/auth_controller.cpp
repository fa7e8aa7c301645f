/*
 * Answers who is signed in by handing each question to Session, and carries out sign-out, device
 * reporting and social sign-in. Sign-out removes the stored user record, then signs out of the
 * Firebase and Google services found in the service registry, then removes the remaining tokens.
 * Each storage step starts in the completion callback of the previous one. The device description
 * is built as JSON from the system information and the package info service. Social sign-in is
 * passed on to SocialSignIn.
 */
#include "controllers/auth_controller.h"

#include "api/user_api.h"
#include "controllers/social_sign_in.h"
#include "core/session.h"
#include "helpers/store_helper.h"
#include "platform/channels.h"
#include "platform/firebase_auth_service.h"
#include "platform/google_sign_in_service.h"
#include "platform/package_info_service.h"
#include "platform/service_registry.h"

#include <QPointer>
#include <QSysInfo>
#include <QTimer>

#include <nlohmann/json.hpp>

AuthController::AuthController(QObject *parent)
    : QObject(parent)
{}

std::optional<AuthController::UserRecord> AuthController::_readUser()
{
    return Session::user();
}

bool AuthController::isLogin()
{
    return Session::signedIn();
}

QString AuthController::userEmail()
{
    return Session::email();
}

QString AuthController::photoUrl()
{
    return Session::photoUrl();
}

QString AuthController::vocabyUserID()
{
    return Session::userId();
}

QString AuthController::firebaseAuthToken()
{
    return Session::firebaseToken();
}

void AuthController::logout(Done done)
{
    // Sent while the session token is still stored; not awaited.
    if (!storage().read<QString>(QStringLiteral("session_token"), QString()).isEmpty())
        Users::endSession();
    // Runs whether or not a session token was stored, so a user without one is still cleared
    // locally.
    endLocalSession(std::move(done));
}

void AuthController::endLocalSession(Done done)
{
    auto &store = storage();
    // The user record goes first, so Session reports signed-out before the slower steps;
    // everything else runs in this removal's completion callback.
    store.remove(QStringLiteral("user"), [&store, done = std::move(done)](bool) {
        auto &registry = ServiceRegistry::instance();
        // A service that is not registered is skipped, so sign-out still completes on a platform
        // without it.
        if (auto *firebase = registry.get<FirebaseAuthService>(Channels::firebaseAuth))
            firebase->signOut();
        if (auto *google = registry.get<GoogleSignInService>(Channels::googleSignIn))
            google->signOut();
        // The success flags of both removals are ignored: done runs even if a removal reported
        // failure.
        store.removeAll(
            {QStringLiteral("firebase_auth_token"), QStringLiteral("vocaby_user_id"), QStringLiteral("session_token")},
            [done](bool) {
                // done may be empty, as the QML logout() passes {}, hence the check.
                if (done)
                    done();
            });
    });
}

QString AuthController::getPlatform()
{
    // The platform member only tells macOS apart; the misspelling is what
    // the server has always received.
    return runsOnMacOS() ? QStringLiteral("MacOS") : QStringLiteral("Unkown");
}

QString AuthController::getOS()
{
    if (runsOnMacOS())
        return QStringLiteral("macOS");
    const QString kernel = QSysInfo::kernelType();
    // Outside macOS the kernel type is capitalised, e.g. "linux" becomes "Linux"; an empty kernel
    // type falls back to the product type.
    return kernel.isEmpty() ? QSysInfo::productType() : kernel.left(1).toUpper() + kernel.mid(1);
}

QString AuthController::getOSVersion()
{
    return QSysInfo::prettyProductName();
}

bool AuthController::runsOnMacOS()
{
    return QSysInfo::productType() == QLatin1String("macos") || QSysInfo::productType() == QLatin1String("osx");
}

QString AuthController::deviceTypeText()
{
    // Version and build stay empty when no package info service is registered, so the JSON still
    // carries all five keys.
    QString version;
    QString build;
    if (auto *info = ServiceRegistry::instance().get<PackageInfoService>(Channels::packageInfo)) {
        version = info->version();
        build = info->buildNumber();
    }
    // ordered_json keeps insertion order, so the text lists platform, os, version, app, build in
    // that order.
    nlohmann::ordered_json device = nlohmann::ordered_json::object();
    device["platform"] = getPlatform().toStdString();
    device["os"] = getOS().toStdString();
    device["version"] = getOSVersion().toStdString();
    device["app"] = version.toStdString();
    device["build"] = build.toStdString();
    return QString::fromStdString(device.dump());
}

void AuthController::getDeviceType(QObject *context, std::function<void(const QString &)> done)
{
    const bool hasContext = context != nullptr;
    // The text is produced on a later event loop turn. With a null context done always runs;
    // otherwise the QPointer turns null if the context is destroyed first, and done is then
    // skipped.
    QTimer::singleShot(0, [guard = QPointer<QObject>(context), hasContext, done = std::move(done)] {
        if (!hasContext || guard)
            done(deviceTypeText());
    });
}

SocialSignIn *AuthController::loginWithGoogle(QObject *context, SignInDone done)
{
    return SocialSignIn::google(context, std::move(done));
}

SocialSignIn *AuthController::loginWithApple(QObject *context, SignInDone done)
{
    return SocialSignIn::apple(context, std::move(done));
}
