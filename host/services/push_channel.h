#pragma once

#include "platform/messaging_service.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>

class QWebSocket;

// The device's end of the server's push channel: a WebSocket opened with the
// signed-in user's session token. The server names the device with a device
// token (kept in a file so the device stays the same device across runs, and
// sent back at every connection) and renews it now and then; every message is
// acknowledged and announced once, even when the server sends it again.
// Without a session there is no socket; a lost socket is opened again after
// 1, 2, 4, ... seconds (at most maxBackoffMs); a new or ended session is
// noticed within a second.
class PushChannel : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        std::function<QString()> sessionToken; // "" when signed out
        std::function<QUrl()> address;         // ws://HOST:PORT/push
        QString tokenFile;                     // where the device token is kept
        int firstBackoffMs = 1000;
        int maxBackoffMs = 60000;
    };

    explicit PushChannel(Settings settings, QObject *parent = nullptr);
    ~PushChannel() override;

    // The device token from an earlier run or this one ("" before the first).
    QString deviceToken() const { return m_deviceToken; }
    bool isConnected() const;
    void start();

signals:
    void tokenReceived(const QString &token);
    void messageArrived(const PushMessage &message);
    void connectedChanged(bool connected);

private:
    void check();
    void open(const QString &session);
    void drop();
    void scheduleRetry();
    void onText(const QString &text);
    void saveToken(const QString &token);

    Settings m_settings;
    QPointer<QWebSocket> m_socket;
    QString m_session; // the session the socket was opened with
    QString m_deviceToken;
    QTimer m_watch;
    QTimer m_retry;
    int m_backoffMs;
    bool m_greeted = false; // the server sent the token on this socket
    QStringList m_seen;     // ids of the latest messages
};
