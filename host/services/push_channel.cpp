/*
 * Runs the device end of a WebSocket push channel. A one-second watch timer calls check, which
 * opens a socket when there is a session and none is open, and drops the socket when the session
 * changes. A socket that closes by itself schedules a retry with a doubling delay. onText handles
 * two kinds of frame. Token frames mark the socket as greeted and reset the delay. Message frames
 * are acknowledged, filtered against recent ids and emitted as PushMessage.
 */
#include "services/push_channel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QWebSocket>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcPushChannel, "vocaby.push")

namespace {
// How many recent message ids are remembered to drop repeats; the oldest is forgotten first.
constexpr int kSeenMax = 100;

// Gives the empty text when the value is not an object, the key is absent or its value is not a
// string; a frame that failed to parse therefore reads as empty too.
QString text(const nlohmann::ordered_json &object, const char *key)
{
    if (!object.is_object())
        return QString();
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
} // namespace

PushChannel::PushChannel(Settings settings, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_backoffMs(m_settings.firstBackoffMs)
{
    qRegisterMetaType<PushMessage>();
    QFile file(m_settings.tokenFile);
    // The token kept from an earlier run is sent with the first connection, before the server has
    // sent one.
    if (!m_settings.tokenFile.isEmpty() && file.open(QIODevice::ReadOnly))
        m_deviceToken = QString::fromUtf8(file.readAll()).trimmed();
    m_watch.setInterval(1000);
    connect(&m_watch, &QTimer::timeout, this, &PushChannel::check);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &PushChannel::check);
}

PushChannel::~PushChannel()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

bool PushChannel::isConnected() const
{
    // An open socket is not enough: the channel counts as connected only after a token frame has
    // arrived on this socket.
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState && m_greeted;
}

void PushChannel::start()
{
    m_watch.start();
    check();
}

void PushChannel::check()
{
    const QString session = m_settings.sessionToken ? m_settings.sessionToken() : QString();
    // After drop, the same call goes on to open a socket for the new session, unless that session
    // is empty.
    if (m_socket && session != m_session)
        drop(); // signed out, or signed in as somebody else
    if (session.isEmpty() || m_socket || m_retry.isActive())
        return;
    open(session);
}

void PushChannel::open(const QString &session)
{
    const QUrl address = m_settings.address ? m_settings.address() : QUrl();
    // Without a valid address nothing is opened, and the next check tries again.
    if (!address.isValid() || address.isEmpty())
        return;
    m_session = session;
    m_greeted = false;
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket = socket;
    connect(socket, &QWebSocket::textMessageReceived, this, &PushChannel::onText);
    // The handler compares against its own socket, so a stale socket's disconnect does not clear
    // the current socket or schedule a retry for it.
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        const bool wasUp = m_greeted;
        if (m_socket == socket) {
            m_socket = nullptr;
            m_greeted = false;
            scheduleRetry();
        }
        socket->deleteLater();
        if (wasUp)
            emit connectedChanged(false);
    });
    QNetworkRequest request(address);
    request.setRawHeader("Authorization", "Bearer " + session.toUtf8());
    if (!m_deviceToken.isEmpty())
        request.setRawHeader("Vocaby-Device", m_deviceToken.toUtf8());
    qCDebug(lcPushChannel) << "opening the push channel at" << address.toString(QUrl::RemoveQuery);
    socket->open(request);
}

void PushChannel::drop()
{
    QWebSocket *socket = m_socket;
    m_socket = nullptr;
    const bool wasUp = m_greeted;
    m_greeted = false;
    m_retry.stop();
    // A deliberate drop resets the delay, so a new session connects at once instead of waiting out
    // the earlier backoff.
    m_backoffMs = m_settings.firstBackoffMs;
    if (socket) {
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
    }
    if (wasUp)
        emit connectedChanged(false);
}

void PushChannel::scheduleRetry()
{
    qCDebug(lcPushChannel) << "push channel closed; trying again in" << m_backoffMs << "ms";
    m_retry.start(m_backoffMs);
    // With the defaults the waits are 1, 2, 4, 8, 16 and 32 seconds, then 60 seconds from then on,
    // because 64000 is capped at maxBackoffMs.
    m_backoffMs = qMin(m_backoffMs * 2, m_settings.maxBackoffMs);
}

void PushChannel::onText(const QString &frame)
{
    const auto json = nlohmann::ordered_json::parse(frame.toStdString(), nullptr, false);
    const QString type = text(json, "type");
    if (type == QLatin1String("token")) {
        const QString token = text(json, "token");
        if (token.isEmpty())
            return;
        // The server may send further token frames on the same socket when it renews the token;
        // only the first one announces the connection.
        const bool first = !m_greeted;
        m_greeted = true;
        m_backoffMs = m_settings.firstBackoffMs;
        if (token != m_deviceToken)
            saveToken(token);
        emit tokenReceived(token);
        if (first)
            emit connectedChanged(true);
        return;
    }
    if (type != QLatin1String("message") || !m_socket)
        return;
    const QString id = text(json, "id");
    // The acknowledgement is sent before the repeat check, so a message the server sends again is
    // acknowledged again but not emitted again.
    nlohmann::ordered_json ack = {{"type", "ack"}, {"id", id.toStdString()}};
    m_socket->sendTextMessage(QString::fromStdString(ack.dump()));

    const auto &body = json.value("message", nlohmann::ordered_json::object());
    PushMessage message;
    message.messageId = text(body, "messageId");
    // Messages without a messageId skip the repeat check and are always emitted.
    if (!message.messageId.isEmpty()) {
        if (m_seen.contains(message.messageId))
            return;
        m_seen.append(message.messageId);
        if (m_seen.size() > kSeenMax)
            m_seen.removeFirst();
    }
    const auto data = body.value("data", nlohmann::ordered_json::object());
    // Only string values of data are copied; numbers and nested values are dropped.
    if (data.is_object())
        for (auto it = data.begin(); it != data.end(); ++it)
            if (it->is_string())
                message.data.insert(QString::fromStdString(it.key()), QString::fromStdString(it->get<std::string>()));
    const auto notification = body.value("notification", nlohmann::ordered_json());
    if (notification.is_object()) {
        message.hasNotification = true;
        message.title = text(notification, "title");
        message.body = text(notification, "body");
        message.imageUrl = text(notification, "image");
    }
    emit messageArrived(message);
}

void PushChannel::saveToken(const QString &token)
{
    m_deviceToken = token;
    if (m_settings.tokenFile.isEmpty())
        return;
    // If the file cannot be opened, the new token is still used for this run but is not kept for
    // the next one.
    QDir().mkpath(QFileInfo(m_settings.tokenFile).absolutePath());
    QSaveFile file(m_settings.tokenFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(token.toUtf8());
        if (!file.commit())
            qCWarning(lcPushChannel) << "the device token could not be kept:" << file.errorString();
    }
}
