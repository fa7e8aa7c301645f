#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace vocaby {

class PushService;
class SessionService;

// The WebSocket endpoint of devices, "ws://HOST:PORT/push", on a listener of
// its own next to the HTTP server, served by one thread that polls every socket.
//
// A device opens the socket with "Authorization: Bearer <session token>" and,
// once it has one, its device token in "Vocaby-Device". The server answers with
// {"type": "token", "token"} (again whenever the token is renewed) and sends
// {"type": "message", "id", "message"} for each message of the session's user;
// the device answers {"type": "ack", "id"}, and an unanswered message is sent
// again on the next connection. Sessions are checked again every minute, so a
// signed-out session loses its socket.
class PushHub
{
public:
    struct Settings
    {
        std::string host = "127.0.0.1";
        int port = 0;
        std::size_t maxConnections = 10000;
        int pollMillis = 500;    // how often waiting messages are looked for
        int checkSeconds = 60;   // session check, token renewal and ping
        std::string notifyDbUrl; // PostgreSQL: LISTEN for queued messages (see PushWakeup)
    };
    PushHub(SessionService &sessions, PushService &push, Settings settings);
    ~PushHub();
    // Binds the address (port 0 takes a free one); returns the port, or -1.
    int bind();
    void start();
    void stop();
    // ws://HOST:PORT/push
    std::string url() const;
    // Messages are looked for at once instead of at the next poll.
    void wake();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::thread thread_;
};

} // namespace vocaby
