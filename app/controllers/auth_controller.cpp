#include "controllers/auth_controller.h"

#include "api/user_api.h"
#include "controllers/social_sign_in.h"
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
    const QString stored = storage().read<QString>(QStringLiteral("user"), QString());
    if (stored.isEmpty())
        return std::nullopt;
    const auto json = nlohmann::ordered_json::parse(stored.toStdString(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    UserRecord record;
    for (const auto &[key, value] : json.items()) {
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        record.insert(QString::fromStdString(key), QString::fromStdString(text));
    }
    return record;
}

bool AuthController::isLogin()
{
    const auto user = _readUser();
    if (!user || !user->contains(QStringLiteral("uid")))
        return false;
    const auto email = user->constFind(QStringLiteral("email"));
    return email == user->constEnd() || !email->isEmpty();
}

QString AuthController::userEmail()
{
    const auto user = _readUser();
    return user ? user->value(QStringLiteral("email")) : QString();
}

QString AuthController::photoUrl()
{
    const auto user = _readUser();
    return user ? user->value(QStringLiteral("photoUrl")) : QString();
}

QString AuthController::vocabyUserID()
{
    return storage().read<QString>(QStringLiteral("vocaby_user_id"), QString());
}

QString AuthController::firebaseAuthToken()
{
    return storage().read<QString>(QStringLiteral("firebase_auth_token"), QString());
}

void AuthController::logout(Done done)
{
    // Sent while the session token is still stored; not awaited.
    if (!storage().read<QString>(QStringLiteral("session_token"), QString()).isEmpty())
        Users::endSession();
    endLocalSession(std::move(done));
}

void AuthController::endLocalSession(Done done)
{
    auto &store = storage();
    store.remove(QStringLiteral("user"), [&store, done = std::move(done)](bool) {
        auto &registry = ServiceRegistry::instance();
        if (auto *firebase = registry.get<FirebaseAuthService>(Channels::firebaseAuth))
            firebase->signOut();
        if (auto *google = registry.get<GoogleSignInService>(Channels::googleSignIn))
            google->signOut();
        store.removeAll(
            {QStringLiteral("firebase_auth_token"), QStringLiteral("vocaby_user_id"), QStringLiteral("session_token")},
            [done](bool) {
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
    QString version;
    QString build;
    if (auto *info = ServiceRegistry::instance().get<PackageInfoService>(Channels::packageInfo)) {
        version = info->version();
        build = info->buildNumber();
    }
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
