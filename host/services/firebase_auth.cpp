#include "services/form_encoding.h"
#include "services/firebase_auth.h"

#include "config/app_config.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcFirebaseAuth, "vocaby.firebase.auth")

using nlohmann::json;

namespace {

QString text(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return QString();
    return QString::fromStdString(it->get<std::string>());
}

bool flag(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    if (it->is_string())
        return it->get<std::string>() == "true";
    return false;
}

qint64 number(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end())
        return 0;
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>()).toLongLong();
    return 0;
}

QDateTime fromMilliseconds(qint64 ms)
{
    return ms > 0 ? QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC) : QDateTime();
}

QDateTime expiryIn(qint64 seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(seconds > 0 ? seconds : 3600);
}

} // namespace

FirebaseAuth::FirebaseAuth(QObject *parent)
    : FirebaseAuthService(parent)
    , m_network(new QNetworkAccessManager(this))
{}

bool FirebaseAuth::isConfigured() const
{
    return !AppConfig::instance().value(QStringLiteral("firebase/api_key")).trimmed().isEmpty();
}

QUrl FirebaseAuth::endpoint(const QString &baseKey, const QString &fallback, const QString &method) const
{
    QString base = AppConfig::instance().value(baseKey, fallback).trimmed();
    if (base.isEmpty())
        base = fallback;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QUrl url(base + method);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"),
                       AppConfig::instance().value(QStringLiteral("firebase/api_key")).trimmed());
    url.setQuery(query);
    return url;
}

void FirebaseAuth::failLater(const QString &code, const QString &message, Callback done)
{
    qCWarning(lcFirebaseAuth).noquote() << "failed:" << code << "-" << message;
    QMetaObject::invokeMethod(
        this,
        [code, message, done = std::move(done)] {
            FirebaseAuthResult result;
            result.code = code;
            result.message = message;
            if (done)
                done(result);
        },
        Qt::QueuedConnection);
}

FirebaseAuthResult FirebaseAuth::errorFromReply(int httpStatus, const QByteArray &body, const QString &transportError)
{
    FirebaseAuthResult result;
    if (httpStatus == 0) {
        result.code = QStringLiteral("network-request-failed");
        result.message = QStringLiteral("The identity service cannot be reached: ") + transportError;
        return result;
    }

    QString serverCode;
    QString reason;
    const json reply = json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    if (reply.is_object() && reply.contains("error")) {
        const json &error = reply["error"];
        if (error.is_object()) {
            serverCode = text(error, "message");
            if (error.contains("errors") && error["errors"].is_array() && !error["errors"].empty()
                && error["errors"][0].is_object())
                reason = text(error["errors"][0], "reason");
        } else if (error.is_string()) {
            serverCode = QString::fromStdString(error.get<std::string>()); // securetoken form
        }
    }
    // "INVALID_IDP_RESPONSE : details" -> "INVALID_IDP_RESPONSE"
    const QString word = serverCode.section(QLatin1Char(':'), 0, 0).trimmed().toUpper();

    struct Mapping
    {
        const char *server;
        const char *code;
        const char *message;
    };
    static const Mapping mappings[] = {
        {"INVALID_IDP_RESPONSE", "invalid-credential", "The sign-in credential was refused"},
        {"INVALID_CREDENTIAL", "invalid-credential", "The sign-in credential was refused"},
        {"MISSING_OR_INVALID_NONCE", "invalid-credential", "The sign-in credential was refused"},
        {"USER_DISABLED", "user-disabled", "This account has been disabled"},
        {"OPERATION_NOT_ALLOWED", "operation-not-allowed", "This sign-in method is not enabled for the project"},
        {"TOKEN_EXPIRED", "user-token-expired", "The sign-in has expired; sign in again"},
        {"INVALID_REFRESH_TOKEN", "user-token-expired", "The sign-in has expired; sign in again"},
        {"INVALID_ID_TOKEN", "user-token-expired", "The sign-in has expired; sign in again"},
        {"USER_NOT_FOUND", "user-token-expired", "The account no longer exists; sign in again"},
        {"TOO_MANY_ATTEMPTS_TRY_LATER", "too-many-requests", "Too many attempts; try again later"},
        {"PROJECT_NOT_FOUND", "invalid-api-key", "The project of the API key does not exist"},
    };
    for (const Mapping &m : mappings) {
        if (word == QLatin1String(m.server)) {
            result.code = QLatin1String(m.code);
            result.message = QLatin1String(m.message) + QStringLiteral(" (") + word + QLatin1Char(')');
            return result;
        }
    }
    if (reason == QLatin1String("keyInvalid") || word.startsWith(QLatin1String("API KEY NOT VALID"))
        || word.startsWith(QLatin1String("API_KEY_INVALID"))) {
        result.code = QStringLiteral("invalid-api-key");
        result.message = QStringLiteral("The API key of the identity service is not valid");
        return result;
    }
    result.code = QStringLiteral("internal-error");
    result.message = word.isEmpty() ? QStringLiteral("The identity service answered with status %1").arg(httpStatus)
                                    : QStringLiteral("The identity service refused the request (%1)").arg(word);
    return result;
}

void FirebaseAuth::post(const QUrl &url, const QByteArray &contentType, const QByteArray &body, const Callback &fail,
                        JsonHandler succeed)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setTransferTimeout(30000);
    QNetworkReply *reply = m_network->post(request, body);
    connect(reply, &QNetworkReply::finished, this, [reply, fail, succeed = std::move(succeed)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray data = reply->readAll();
        if (status >= 200 && status < 300) {
            json parsed = json::parse(data.constData(), data.constData() + data.size(), nullptr, false);
            if (parsed.is_object()) {
                succeed(parsed);
                return;
            }
            FirebaseAuthResult result;
            result.code = QStringLiteral("internal-error");
            result.message = QStringLiteral("The identity service sent an unreadable reply");
            qCWarning(lcFirebaseAuth).noquote() << "failed:" << result.code;
            fail(result);
            return;
        }
        const FirebaseAuthResult result = errorFromReply(status, data, reply->errorString());
        qCWarning(lcFirebaseAuth).noquote() << "failed:" << result.code << "-" << result.message;
        fail(result);
    });
}

void FirebaseAuth::signInWithCredential(const QString &providerId, const QString &idToken, const QString &accessToken,
                                        Callback done)
{
    if (!isConfigured()) {
        failLater(QStringLiteral("not-configured"),
                  QStringLiteral("Firebase Authentication is not configured: set api_key in the "
                                 "[firebase] group of vocaby.conf"),
                  std::move(done));
        return;
    }
    if (providerId.isEmpty() || (idToken.isEmpty() && accessToken.isEmpty())) {
        failLater(QStringLiteral("invalid-credential"), QStringLiteral("The sign-in credential is empty"),
                  std::move(done));
        return;
    }

    QList<QPair<QString, QString>> postBody;
    if (!idToken.isEmpty())
        postBody.append({QStringLiteral("id_token"), idToken});
    if (!accessToken.isEmpty())
        postBody.append({QStringLiteral("access_token"), accessToken});
    postBody.append({QStringLiteral("providerId"), providerId});
    const QByteArray encodedPostBody = formEncode(postBody);

    const json body = {
        {"postBody", encodedPostBody.toStdString()},
        {"requestUri", "http://localhost"},
        {"returnIdpCredential", true},
        {"returnSecureToken", true},
    };
    const QUrl url =
        endpoint(QStringLiteral("firebase/auth_url"), QStringLiteral("https://identitytoolkit.googleapis.com/v1/"),
                 QStringLiteral("accounts:signInWithIdp"));
    post(url, "application/json", QByteArray::fromStdString(body.dump()), done,
         [this, done, providerId](const json &reply) {
             FirebaseAuthResult result;
             result.ok = true;
             result.user.uid = text(reply, "localId");
             result.user.email = text(reply, "email");
             result.user.displayName = text(reply, "displayName");
             if (result.user.displayName.isEmpty())
                 result.user.displayName = text(reply, "fullName");
             result.user.photoUrl = text(reply, "photoUrl");
             result.user.tenantId = text(reply, "tenantId");
             result.user.providerId = text(reply, "providerId");
             if (result.user.providerId.isEmpty())
                 result.user.providerId = providerId;
             result.user.emailVerified = flag(reply, "emailVerified");
             result.user.refreshToken = text(reply, "refreshToken");
             result.idToken = text(reply, "idToken");
             result.idTokenExpiresAt = expiryIn(number(reply, "expiresIn"));
             if (result.user.uid.isEmpty() || result.idToken.isEmpty()) {
                 FirebaseAuthResult failure;
                 failure.code = QStringLiteral("internal-error");
                 failure.message = QStringLiteral("The identity service's reply names no user");
                 qCWarning(lcFirebaseAuth).noquote() << "failed:" << failure.code;
                 done(failure);
                 return;
             }
             lookup(result, done);
         });
}

// Completes a sign-in with the account's creation and last sign-in times.
// When the lookup fails the sign-in still stands; the times stay unknown.
void FirebaseAuth::lookup(FirebaseAuthResult result, Callback done)
{
    const json body = {{"idToken", result.idToken.toStdString()}};
    const QUrl url =
        endpoint(QStringLiteral("firebase/auth_url"), QStringLiteral("https://identitytoolkit.googleapis.com/v1/"),
                 QStringLiteral("accounts:lookup"));
    auto finish = [this, done](const FirebaseAuthResult &final) {
        m_user = final.user;
        m_idToken = final.idToken;
        m_idTokenExpiresAt = final.idTokenExpiresAt;
        qCInfo(lcFirebaseAuth) << "signed in with" << final.user.providerId;
        emit userChanged();
        done(final);
    };
    post(
        url, "application/json", QByteArray::fromStdString(body.dump()),
        [result, finish](const FirebaseAuthResult &) {
            qCWarning(lcFirebaseAuth) << "account details unavailable; times left unknown";
            finish(result);
        },
        [result, finish](const json &reply) mutable {
            if (reply.contains("users") && reply["users"].is_array() && !reply["users"].empty()) {
                const json &user = reply["users"][0];
                result.user.creationTime = fromMilliseconds(number(user, "createdAt"));
                result.user.lastSignInTime = fromMilliseconds(number(user, "lastLoginAt"));
                result.user.phoneNumber = text(user, "phoneNumber");
                if (result.user.photoUrl.isEmpty())
                    result.user.photoUrl = text(user, "photoUrl");
                if (result.user.tenantId.isEmpty())
                    result.user.tenantId = text(user, "tenantId");
            }
            finish(result);
        });
}

void FirebaseAuth::getIdToken(bool forceRefresh, Callback done)
{
    if (!isConfigured()) {
        failLater(QStringLiteral("not-configured"),
                  QStringLiteral("Firebase Authentication is not configured: set api_key in the "
                                 "[firebase] group of vocaby.conf"),
                  std::move(done));
        return;
    }
    if (!hasCurrentUser()) {
        failLater(QStringLiteral("no-current-user"), QStringLiteral("Nobody is signed in"), std::move(done));
        return;
    }
    const bool fresh = !m_idToken.isEmpty() && QDateTime::currentDateTimeUtc().secsTo(m_idTokenExpiresAt) > 5 * 60;
    if (fresh && !forceRefresh) {
        FirebaseAuthResult result;
        result.ok = true;
        result.user = m_user;
        result.idToken = m_idToken;
        result.idTokenExpiresAt = m_idTokenExpiresAt;
        QMetaObject::invokeMethod(
            this,
            [result, done = std::move(done)] {
                if (done)
                    done(result);
            },
            Qt::QueuedConnection);
        return;
    }

    const QByteArray body = formEncode({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                        {QStringLiteral("refresh_token"), m_user.refreshToken}});
    const QUrl url = endpoint(QStringLiteral("firebase/token_url"),
                              QStringLiteral("https://securetoken.googleapis.com/v1/"), QStringLiteral("token"));
    const QString uid = m_user.uid;
    post(url, "application/x-www-form-urlencoded", body, done, [this, done, uid](const json &reply) {
        if (m_user.uid != uid) { // signed out (or another user) meanwhile
            FirebaseAuthResult failure;
            failure.code = QStringLiteral("no-current-user");
            failure.message = QStringLiteral("Nobody is signed in");
            done(failure);
            return;
        }
        const QString idToken = text(reply, "id_token");
        if (idToken.isEmpty()) {
            FirebaseAuthResult failure;
            failure.code = QStringLiteral("internal-error");
            failure.message = QStringLiteral("The identity service's reply holds no token");
            done(failure);
            return;
        }
        m_idToken = idToken;
        m_idTokenExpiresAt = expiryIn(number(reply, "expires_in"));
        const QString refresh = text(reply, "refresh_token");
        if (!refresh.isEmpty())
            m_user.refreshToken = refresh;
        FirebaseAuthResult result;
        result.ok = true;
        result.user = m_user;
        result.idToken = m_idToken;
        result.idTokenExpiresAt = m_idTokenExpiresAt;
        done(result);
    });
}

void FirebaseAuth::signOut()
{
    const bool had = hasCurrentUser();
    m_user = FirebaseUser();
    m_idToken.clear();
    m_idTokenExpiresAt = QDateTime();
    if (had)
        emit userChanged();
}
