/*
 * Runs a browser-based OAuth sign-in with a loopback listener. signIn opens a local TCP server on
 * a free port, builds the authorization URL with a PKCE challenge and a random state, and opens it
 * in the browser. onConnection buffers each incoming request, and handleRequest checks it, answers
 * the browser with a small page and passes the code to exchangeCode, which posts it to the token
 * endpoint. A started attempt ends in finish, which clears its state and calls the stored callback
 * once; queued and network callbacks capture m_state to ignore attempts that have since ended or
 * been replaced.
 */
#include "services/form_encoding.h"
#include "services/google_sign_in.h"

#include "config/app_config.h"

#include <nlohmann/json.hpp>

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <memory>

Q_LOGGING_CATEGORY(lcGoogle, "vocaby.google")

using nlohmann::json;
using Status = GoogleSignInResult::Status;

namespace {

// Base64url without '=' padding, so tokens and the challenge go into a query string without
// escaping.
constexpr auto base64url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Every 3 random bytes become 4 characters, so 48 bytes give 64 characters and 24 give 32.
QByteArray randomToken(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char &c : raw)
        c = char(QRandomGenerator::system()->bounded(256));
    return raw.toBase64(base64url);
}

QString setting(const char *key)
{
    return AppConfig::instance().value(QStringLiteral("google/") + QLatin1String(key)).trimmed();
}

// Returns an empty string when the key is missing or its value is not a string, so callers test
// for emptiness instead of handling type errors.
QString text(const json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

QByteArray page(int status, const char *reason, const QString &message)
{
    const QByteArray body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Vocaby</title></head>"
                            "<body style=\"font-family:sans-serif;text-align:center;margin-top:4em;color:#1c1b1f\">"
                            "<h2 style=\"color:#6750A5\">Vocaby</h2><p>"
        + message.toHtmlEscaped().toUtf8() + "</p></body></html>";
    // Builds a complete HTTP/1.1 response: Content-Length counts the UTF-8 body bytes, and
    // Connection: close matches the disconnect that follows each write.
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n" + body;
}

} // namespace

GoogleSignIn::GoogleSignIn(QObject *parent)
    : GoogleSignInService(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_openBrowser([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    // Single-shot limit, started in signIn and stopped in finish; if it fires, the attempt ends as
    // Cancelled.
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(5 * 60 * 1000);
    connect(&m_timeout, &QTimer::timeout, this,
            [this] { finish(Status::Cancelled, QStringLiteral("The sign-in was not completed in time")); });
}

GoogleSignIn::~GoogleSignIn()
{
    // Drops any pending callback without calling it, so an attempt still running when the service
    // is destroyed never reports.
    m_done = nullptr;
    if (m_server)
        m_server->close();
}

bool GoogleSignIn::isConfigured() const
{
    return !setting("client_id").isEmpty();
}

QByteArray GoogleSignIn::makeCodeVerifier()
{
    return randomToken(48); // 64 characters
}

QByteArray GoogleSignIn::codeChallenge(const QByteArray &verifier)
{
    return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256).toBase64(base64url);
}

GoogleAccount GoogleSignIn::accountFromIdToken(const QString &idToken)
{
    GoogleAccount account;
    // The token must have exactly three dot-separated parts, and only the middle part, the claims,
    // is decoded. An empty or malformed token gives an empty account, and its empty id later fails
    // the exchange.
    const QList<QByteArray> parts = idToken.toLatin1().split('.');
    if (parts.size() != 3)
        return account;
    const QByteArray payload = QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding);
    // Parsing without exceptions yields a discarded value on bad JSON, which the object test below
    // rejects.
    const json claims = json::parse(payload.constData(), payload.constData() + payload.size(), nullptr, false);
    if (!claims.is_object())
        return account;
    account.id = text(claims, "sub");
    account.email = text(claims, "email");
    account.displayName = text(claims, "name");
    account.photoUrl = text(claims, "picture");
    account.idToken = idToken;
    return account;
}

void GoogleSignIn::finishLater(Status status, const QString &error, Callback done)
{
    qCWarning(lcGoogle).noquote() << "sign-in failed:" << error;
    // Queued, so done runs only after signIn has returned, as on the other paths; m_done is left
    // untouched.
    QMetaObject::invokeMethod(
        this,
        [status, error, done = std::move(done)] {
            GoogleSignInResult result;
            result.status = status;
            result.error = error;
            if (done)
                done(result);
        },
        Qt::QueuedConnection);
}

void GoogleSignIn::signIn(Callback done)
{
    // A new sign-in first ends the running one as Cancelled, so that attempt's caller still gets
    // an answer.
    if (m_done)
        cancel();

    if (!isConfigured()) {
        finishLater(Status::Failed,
                    QStringLiteral("Google Sign-In is not configured: set client_id in the [google] "
                                   "group of vocaby.conf"),
                    std::move(done));
        return;
    }
    const QUrl authUrl(setting("auth_url"));
    // A URL without a scheme is refused here instead of being handed to the browser.
    if (!authUrl.isValid() || authUrl.scheme().isEmpty()) {
        finishLater(Status::Failed, QStringLiteral("Google Sign-In has no valid auth_url"), std::move(done));
        return;
    }

    auto *server = new QTcpServer(this);
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        const QString error = QStringLiteral("Cannot listen for the browser's answer: ") + server->errorString();
        delete server;
        finishLater(Status::Failed, error, std::move(done));
        return;
    }
    m_server = server;
    connect(server, &QTcpServer::newConnection, this, &GoogleSignIn::onConnection);

    // While m_done is set, an attempt counts as running for cancel, handleRequest and the guarded
    // callbacks.
    m_done = std::move(done);
    m_exchanging = false;
    m_verifier = makeCodeVerifier();
    // The state is checked against the browser's answer and tells this attempt apart from later
    // ones.
    m_state = randomToken(24);
    m_redirectUri = QStringLiteral("http://127.0.0.1:%1/").arg(server->serverPort());

    QUrl url = authUrl;
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("client_id"), setting("client_id"));
    query.addQueryItem(QStringLiteral("redirect_uri"), m_redirectUri);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("openid email profile"));
    query.addQueryItem(QStringLiteral("code_challenge"), QString::fromLatin1(codeChallenge(m_verifier)));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(m_state));
    query.addQueryItem(QStringLiteral("prompt"), QStringLiteral("select_account"));
    url.setQuery(query);

    // The timer starts before the browser is opened, so a browser that never comes back still ends
    // the attempt.
    m_timeout.start();
    qCInfo(lcGoogle) << "waiting for the browser on" << m_redirectUri;
    // A failed opener is reported through the event queue; the captured state turns the report
    // into a no-op if this attempt has already ended or another has started.
    if (!m_openBrowser || !m_openBrowser(url)) {
        const QByteArray state = m_state;
        QMetaObject::invokeMethod(
            this,
            [this, state] {
                if (m_done && state == m_state)
                    finish(Status::Failed, QStringLiteral("The web browser could not be opened for the sign-in"));
            },
            Qt::QueuedConnection);
    }
}

void GoogleSignIn::cancel()
{
    if (m_done)
        finish(Status::Cancelled, QStringLiteral("The sign-in was cancelled"));
}

void GoogleSignIn::signOut()
{
    cancel();
    m_account = GoogleAccount();
}

void GoogleSignIn::onConnection()
{
    // Loops because several connections can be pending at one signal; m_server is null once the
    // attempt has finished.
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        socket->setParent(this); // outlives the listener, to finish its answer
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Headers are collected until the blank line that ends them, or until more than 16384
        // bytes have arrived. Disconnecting this object removes only this handler, so each socket
        // is handled once; the deleteLater link has the socket as receiver and stays.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->contains("\r\n\r\n") || buffer->size() > 16 * 1024) {
                socket->disconnect(this);
                handleRequest(socket, *buffer);
            }
        });
    }
}

void GoogleSignIn::handleRequest(QTcpSocket *socket, const QByteArray &request)
{
    // A request line such as "GET /?code=...&state=... HTTP/1.1" splits on spaces into method,
    // target and version.
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QUrl target = line.size() >= 2 ? QUrl(QString::fromLatin1(line[1])) : QUrl();
    const QUrlQuery query(target);
    // Only a GET to the root path that carries code or error counts as an answer. Any other
    // request, such as a favicon fetch, any request while no attempt runs, and any request during
    // the exchange gets a 404 and leaves the attempt alone.
    const bool answer = line.value(0) == "GET" && target.path() == QLatin1String("/")
        && (query.hasQueryItem(QStringLiteral("code")) || query.hasQueryItem(QStringLiteral("error")));
    if (!answer || !m_done || m_exchanging) {
        socket->write(page(404, "Not Found", QStringLiteral("Nothing here.")));
        socket->disconnectFromHost();
        return;
    }

    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    // A missing or different state ends the attempt as failed, because the answer cannot be tied
    // to this request.
    if (state.toLatin1() != m_state) {
        socket->write(page(400, "Bad Request",
                           QStringLiteral("This sign-in answer does not belong to Vocaby's request. "
                                          "Please try again from Vocaby.")));
        socket->disconnectFromHost();
        finish(Status::Failed, QStringLiteral("The browser's answer did not match the sign-in request"));
        return;
    }

    const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
    if (!error.isEmpty()) {
        socket->write(page(200, "OK",
                           QStringLiteral("The sign-in was not completed. You can close "
                                          "this page and return to Vocaby.")));
        socket->disconnectFromHost();
        // access_denied counts as the user declining and reports Cancelled; any other error code
        // is quoted in the failure message.
        if (error == QLatin1String("access_denied"))
            finish(Status::Cancelled, QStringLiteral("The sign-in was cancelled"));
        else
            finish(Status::Failed, QStringLiteral("Google refused the sign-in (%1)").arg(error));
        return;
    }

    socket->write(page(200, "OK",
                       QStringLiteral("You are signed in. You can close this page and "
                                      "return to Vocaby.")));
    socket->disconnectFromHost();
    if (m_server)
        m_server->close(); // the answer came: stop listening
    exchangeCode(query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded));
}

void GoogleSignIn::exchangeCode(const QString &code)
{
    // Set before the request goes out, so further browser answers are turned away while the code
    // is exchanged.
    m_exchanging = true;
    QList<QPair<QString, QString>> form{
        {QStringLiteral("code"), code},
        {QStringLiteral("client_id"), setting("client_id")},
        {QStringLiteral("redirect_uri"), m_redirectUri},
        {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
        {QStringLiteral("code_verifier"), QString::fromLatin1(m_verifier)},
    };
    const QString secret = setting("client_secret");
    // The secret is optional: an empty setting leaves it out of the form.
    if (!secret.isEmpty())
        form.append({QStringLiteral("client_secret"), secret});

    QNetworkRequest request{QUrl(setting("token_url"))};
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setTransferTimeout(30000);
    QNetworkReply *reply = m_network->post(request, formEncode(form));
    const QByteArray state = m_state;
    // The captured state also differs once a newer sign-in has replaced this one, so a late reply
    // cannot finish that newer attempt.
    connect(reply, &QNetworkReply::finished, this, [this, reply, state] {
        reply->deleteLater();
        if (!m_done || state != m_state) // cancelled meanwhile
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray data = reply->readAll();
        const json body = json::parse(data.constData(), data.constData() + data.size(), nullptr, false);
        // Status 0 means no HTTP response arrived, so the transport error text is reported
        // instead.
        if (status == 0) {
            finish(Status::Failed, QStringLiteral("Google cannot be reached: ") + reply->errorString());
            return;
        }
        // For example, a 400 reply with {"error":"invalid_grant"} gives "Google refused the
        // sign-in (invalid_grant)", and a 502 reply with an HTML body gives "(status 502)".
        if (status < 200 || status >= 300 || !body.is_object()) {
            const QString code = body.is_object() ? text(body, "error") : QString();
            finish(Status::Failed,
                   code.isEmpty() ? QStringLiteral("Google refused the sign-in (status %1)").arg(status)
                                  : QStringLiteral("Google refused the sign-in (%1)").arg(code));
            return;
        }
        GoogleAccount account = accountFromIdToken(text(body, "id_token"));
        account.accessToken = text(body, "access_token");
        // A reply with status 200 still fails unless it holds both an identity token that names a
        // subject and an access token.
        if (account.id.isEmpty() || account.accessToken.isEmpty()) {
            finish(Status::Failed, QStringLiteral("Google's answer names no account"));
            return;
        }
        finish(Status::Success, QString(), account);
    });
}

void GoogleSignIn::finish(Status status, const QString &error, const GoogleAccount &account)
{
    // Everything is cleared before the callback runs, so the callback can start a new sign-in
    // without meeting this attempt's state.
    m_timeout.stop();
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    m_verifier.clear();
    m_state.clear();
    m_exchanging = false;
    Callback done = std::move(m_done);
    // A moved-from std::function has unspecified contents; assigning nullptr makes sure m_done is
    // empty.
    m_done = nullptr;

    GoogleSignInResult result;
    result.status = status;
    result.error = error;
    // Only a successful attempt replaces the stored account; a failed or cancelled one keeps the
    // previous account.
    if (status == Status::Success) {
        m_account = account;
        result.account = account;
        qCInfo(lcGoogle) << "signed in";
    } else {
        qCWarning(lcGoogle).noquote() << "sign-in ended:" << error;
    }
    if (done)
        done(result);
}
