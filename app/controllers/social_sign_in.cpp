#include "controllers/social_sign_in.h"

#include "api/user_api.h"
#include "controllers/auth_controller.h"
#include "helpers/store_helper.h"
#include "notifications/push_notifications.h"
#include "platform/apple_sign_in_service.h"
#include "platform/channels.h"
#include "platform/firebase_auth_service.h"
#include "platform/google_sign_in_service.h"
#include "platform/service_registry.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcAuth, "vocaby.auth")

namespace {

using Json = nlohmann::ordered_json;

FirebaseAuthService *firebaseAuth()
{
    return ServiceRegistry::instance().get<FirebaseAuthService>(Channels::firebaseAuth);
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

const char *flag(bool value)
{
    return value ? "true" : "false";
}

} // namespace

SocialSignIn::SocialSignIn(QObject *context, Done done)
    : m_context(context)
    , m_hasContext(context != nullptr)
    , m_done(std::move(done))
{}

SocialSignIn *SocialSignIn::google(QObject *context, Done done)
{
    auto *run = new SocialSignIn(context, std::move(done));
    auto *google = ServiceRegistry::instance().get<GoogleSignInService>(Channels::googleSignIn);
    auto *firebase = firebaseAuth();
    if (!google || !google->isConfigured() || !firebase || !firebase->isConfigured()) {
        // Nothing to sign in with: the identity service is not set up.
        QTimer::singleShot(0, run, [run] {
            run->finish(SignInOutcome::Kind::AuthFailed, QStringLiteral("Google sign-in is not configured"));
        });
        return run;
    }
    run->m_waitsForGoogle = true;
    google->signIn([run](const GoogleSignInResult &result) {
        run->m_waitsForGoogle = false;
        if (!run->goesOn())
            return;
        if (result.status != GoogleSignInResult::Status::Success) {
            run->finish(SignInOutcome::Kind::Failed, result.error);
            return;
        }
        run->signInToFirebase(QStringLiteral("google.com"), result.account.idToken, result.account.accessToken);
    });
    return run;
}

SocialSignIn *SocialSignIn::apple(QObject *context, Done done)
{
    auto *run = new SocialSignIn(context, std::move(done));
    auto *apple = ServiceRegistry::instance().get<AppleSignInService>(Channels::appleSignIn);
    if (!AuthController::runsOnMacOS() || !apple || !apple->isAvailable()) {
        QTimer::singleShot(0, run, [run] { run->finish(SignInOutcome::Kind::None); });
        return run;
    }
    apple->signIn({QStringLiteral("fullName"), QStringLiteral("email")}, [run](const AppleSignInResult &result) {
        if (!run->goesOn())
            return;
        if (!result.ok) {
            run->finish(SignInOutcome::Kind::AuthFailed, result.error);
            return;
        }
        run->signInToFirebase(QStringLiteral("apple.com"), result.identityToken, QString());
    });
    return run;
}

void SocialSignIn::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_done = nullptr; // the learner chose to stop: nothing is reported
    qCInfo(lcAuth) << "social sign-in cancelled";
    if (!m_waitsForGoogle)
        return; // the step under way winds the run up when it comes back
    // Stops listening for the browser; the service's callback winds the run up.
    if (auto *google = ServiceRegistry::instance().get<GoogleSignInService>(Channels::googleSignIn))
        google->cancel();
}

bool SocialSignIn::goesOn()
{
    if (!m_cancelled)
        return true;
    windUp();
    return false;
}

void SocialSignIn::windUp()
{
    const auto end = [this] { finish(SignInOutcome::Kind::None); };
    if (m_stored) {
        // The user was stored meanwhile: the local steps of a logout remove
        // it again and end the server's new session.
        AuthController::logout(end);
        return;
    }
    auto &registry = ServiceRegistry::instance();
    if (auto *firebase = firebaseAuth())
        firebase->signOut();
    if (auto *google = registry.get<GoogleSignInService>(Channels::googleSignIn))
        google->signOut();
    end();
}

void SocialSignIn::signInToFirebase(const QString &providerId, const QString &idToken, const QString &accessToken)
{
    auto *firebase = firebaseAuth();
    firebase->signInWithCredential(
        providerId, idToken, accessToken, [this, providerId](const FirebaseAuthResult &signedIn) {
            if (!goesOn())
                return;
            if (!signedIn.ok) {
                finish(SignInOutcome::Kind::AuthFailed, signedIn.message);
                return;
            }
            const FirebaseUser user = signedIn.user;
            const bool apple = providerId == QLatin1String("apple.com");
            if (apple && user.email.isEmpty()) {
                finish(SignInOutcome::Kind::None);
                return;
            }
            firebaseAuth()->getIdToken(false, [this, user, apple](const FirebaseAuthResult &token) {
                if (!goesOn())
                    return;
                if (!token.ok) {
                    finish(SignInOutcome::Kind::AuthFailed, token.message);
                    return;
                }
                const QString name = apple ? nameOrEmailPart(user.displayName, user.email) : user.displayName;
                registerWithServer(user, name, token.idToken);
            });
        });
}

void SocialSignIn::registerWithServer(const FirebaseUser &user, const QString &name, const QString &identityToken)
{
    AuthController::getDeviceType(this, [this, user, name, identityToken](const QString &deviceType) {
        if (!goesOn())
            return;
        Json record = signInRecord(user, name, identityToken, deviceType);
        Users::updateUser(record, this, [this, record, identityToken](const ApiResult &result) mutable {
            if (!goesOn())
                return;
            if (!result.ok()) {
                finish(SignInOutcome::Kind::Failed, result.error());
                return;
            }
            const QString userId = Users::userIdOf(result.value());
            const QString sessionToken = QString::fromStdString(result.value().value("token", std::string()));
            store(std::move(record), userId, sessionToken, identityToken);
        });
    });
}

void SocialSignIn::store(Json record, const QString &userId, const QString &sessionToken, const QString &identityToken)
{
    record["uid"] = utf8(userId);
    record.erase("refreshToken");
    record.erase("firebaseAuthToken");
    const QString stored = QString::fromStdString(record.dump());
    auto &store = storage();
    auto finished = [this] {
        if (!goesOn())
            return;
        if (AuthController::_readUser())
            finish(SignInOutcome::Kind::SignedIn);
        else
            finish(SignInOutcome::Kind::None);
    };
    QList<std::pair<QString, QVariant>> values = {{QStringLiteral("session_token"), sessionToken},
                                                  {QStringLiteral("vocaby_user_id"), userId},
                                                  {QStringLiteral("user"), stored}};
    if (!identityToken.isEmpty())
        values.append({QStringLiteral("firebase_auth_token"), identityToken});
    m_stored = true;
    store.saveAll(values, [finished](bool) { finished(); });
}

void SocialSignIn::finish(SignInOutcome::Kind kind, const QString &error)
{
    SignInOutcome outcome;
    outcome.kind = kind;
    outcome.error = error;
    if (kind == SignInOutcome::Kind::SignedIn)
        outcome.user = AuthController::_readUser();
    if (kind == SignInOutcome::Kind::Failed || kind == SignInOutcome::Kind::AuthFailed)
        qCWarning(lcAuth) << "social sign-in failed:" << error;
    if (m_done && (!m_hasContext || m_context))
        m_done(outcome);
    deleteLater();
}

Json SocialSignIn::signInRecord(const FirebaseUser &user, const QString &name, const QString &identityToken,
                                const QString &deviceType)
{
    Json record = Json::object();
    record["uid"] = utf8(user.uid);
    record["email"] = utf8(user.email);
    record["name"] = utf8(name);
    record["photoUrl"] = utf8(user.photoUrl);
    record["phoneNumber"] = utf8(user.phoneNumber);
    record["refreshToken"] = utf8(user.refreshToken);
    record["tenantId"] = utf8(user.tenantId);
    record["firebaseAuthToken"] = utf8(identityToken);
    record["emailVerified"] = flag(user.emailVerified);
    record["isAnonymous"] = flag(user.isAnonymous);
    record["creationTime"] = utf8(formatTime(user.creationTime));
    record["lastSignInTime"] = utf8(formatTime(user.lastSignInTime));
    record["notificationToken"] = utf8(PushNotifications::currentToken());
    record["deviceType"] = utf8(deviceType);
    record["language"] = utf8(storage().read<QString>(QStringLiteral("language"), QStringLiteral("en")));
    return record;
}

QString SocialSignIn::formatTime(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char('Z');
}

QString SocialSignIn::nameOrEmailPart(const QString &name, const QString &email)
{
    if (!name.isEmpty())
        return name;
    return email.section(QLatin1Char('@'), 0, 0);
}
