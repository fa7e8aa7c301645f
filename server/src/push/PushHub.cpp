/*
 * Runs the WebSocket server that pushes queued messages to signed-in devices. One thread polls the
 * listening socket, a self-pipe that PushHub::wake writes to, an optional PushWakeup connection
 * and every client socket. A connection becomes open once its upgrade request has a valid bearer
 * token; it then gets a device token, receives pending messages from PushService and acknowledges
 * them by id. Open connections are pinged, re-authenticated and given renewed tokens on a timer.
 * bind must come before start.
 */
#include "push/PushHub.h"

#include "push/PushWakeup.h"
#include "push/WebSocket.h"
#include "services/PushService.h"
#include "services/SessionService.h"
#include "util/Json.h"
#include "util/Log.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <list>
#include <set>
#include <vector>

namespace vocaby {
namespace {

using SteadyClock = std::chrono::steady_clock;
// kMaxHead bounds the upgrade request, kMaxFrame one frame from a device, and kMaxOutput the
// unsent backlog beyond which sendJson closes the connection.
constexpr std::size_t kMaxHead = 8192;
constexpr std::size_t kMaxFrame = 4096;
constexpr std::size_t kMaxOutput = 1 << 20;
constexpr auto kHandshakeTime = std::chrono::seconds(10);

const char *kLog = "vocaby.push";

// State of one client socket. An fd of -1 marks it for removal at the end of the loop round, `in`
// holds unparsed input and `out` holds unsent bytes.
struct Connection
{
    int fd = -1;
    bool open = false;    // past the handshake
    bool closing = false; // close once the output is written
    std::string in;
    std::string out;
    // accepted drives the handshake deadline, lastInput the liveness timeout, and lastCheck the
    // session recheck interval.
    SteadyClock::time_point accepted;
    SteadyClock::time_point lastInput;
    SteadyClock::time_point lastCheck;
    std::string bearer;
    std::string userId;
    std::string deviceToken;
    // Lets acknowledgements be matched to this socket and stops a message still waiting for its
    // ack from being sent again.
    std::set<std::string> sent; // message ids sent and not yet acknowledged
};

std::string hostForUrl(const std::string &host)
{
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

std::string bearerOf(const std::string &authorization)
{
    // The prefix is matched without regard to case. Anything else, including a bare "Bearer ",
    // gives an empty token.
    if (authorization.size() > 7 && strncasecmp(authorization.c_str(), "Bearer ", 7) == 0)
        return authorization.substr(7);
    return {};
}

} // namespace

struct PushHub::Impl
{
    SessionService &sessions;
    PushService &push;
    Settings settings;
    int listenFd = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::atomic<bool> stopping{false};
    std::list<Connection> connections;
    SteadyClock::time_point lastExpiry{};
    std::unique_ptr<PushWakeup> wakeup;
    // Limits new PushWakeup attempts to one every 10 seconds.
    SteadyClock::time_point lastListenTry{};

    Impl(SessionService &s, PushService &p, Settings st)
        : sessions(s)
        , push(p)
        , settings(std::move(st))
    {}

    void run();
    void accept();
    void readFrom(Connection &c);
    void handshake(Connection &c);
    void frames(Connection &c);
    void onText(Connection &c, const std::string &text);
    void deliver();
    void periodic(Connection &c, SteadyClock::time_point now);
    void sendJson(Connection &c, const Json &json);
    void flush(Connection &c);
    void refuse(Connection &c, int status, const std::string &reason);
    void closeWith(Connection &c, std::uint16_t code);
    void listen(SteadyClock::time_point now);
};

PushHub::PushHub(SessionService &sessions, PushService &push, Settings settings)
    : impl_(std::make_unique<Impl>(sessions, push, std::move(settings)))
{}

PushHub::~PushHub()
{
    // stop joins the loop thread before the descriptors it polls are closed.
    stop();
    if (impl_->listenFd >= 0)
        ::close(impl_->listenFd);
    if (impl_->wakeRead >= 0)
        ::close(impl_->wakeRead);
    if (impl_->wakeWrite >= 0)
        ::close(impl_->wakeWrite);
}

// Listens on the first address that resolves. With port 0 the system picks a free port, and
// getsockname reads it back, so the return value and url() show the real port. Returns -1 on
// failure; the non-blocking wake pipe is created last.
int PushHub::bind()
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    std::string port = std::to_string(impl_->settings.port);
    if (getaddrinfo(impl_->settings.host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
        return -1;
    int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
    int yes = 1;
    if (fd >= 0)
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    bool ok = fd >= 0 && ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, 128) == 0;
    freeaddrinfo(found);
    if (!ok) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    impl_->settings.port = ntohs(addr.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6 &>(addr).sin6_port
                                                            : reinterpret_cast<sockaddr_in &>(addr).sin_port);
    impl_->listenFd = fd;
    int pipeFds[2];
    if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0)
        return -1;
    impl_->wakeRead = pipeFds[0];
    impl_->wakeWrite = pipeFds[1];
    return impl_->settings.port;
}

void PushHub::start()
{
    // Does nothing if bind failed or the thread is already running.
    if (impl_->listenFd < 0 || thread_.joinable())
        return;
    thread_ = std::thread([this] { impl_->run(); });
}

void PushHub::stop()
{
    if (!thread_.joinable())
        return;
    // stopping is set before the wakeup, so the loop sees it as soon as poll returns.
    impl_->stopping = true;
    wake();
    thread_.join();
}

void PushHub::wake()
{
    if (impl_->wakeWrite >= 0) {
        char b = 1;
        // The pipe is non-blocking. If it is full, unread bytes already guarantee a wakeup, so a
        // failed write loses nothing.
        [[maybe_unused]] ssize_t n = ::write(impl_->wakeWrite, &b, 1);
    }
}

std::string PushHub::url() const
{
    return "ws://" + hostForUrl(impl_->settings.host) + ":" + std::to_string(impl_->settings.port) + "/push";
}

void PushHub::Impl::run()
{
    auto nextDelivery = SteadyClock::now();
    while (!stopping) {
        // The first slots are fixed: 0 is the wake pipe, 1 the listener, and 2 the wakeup socket
        // or -1, which poll skips. Connections follow in list order from slot 3.
        std::vector<pollfd> fds;
        fds.push_back({wakeRead, POLLIN, 0});
        fds.push_back({listenFd, POLLIN, 0});
        // Runs before slot 2 is filled, so a wakeup connected now is polled in this same round.
        listen(SteadyClock::now());
        fds.push_back({wakeup ? wakeup->socket() : -1, POLLIN, 0});
        for (Connection &c : connections)
            fds.push_back({c.fd, static_cast<short>(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});
        ::poll(fds.data(), fds.size(), settings.pollMillis);
        if (stopping)
            break;
        bool woken = false;
        if (fds[0].revents & POLLIN) {
            char drain[64];
            // Reads the pipe until it is empty, so several wake() calls cost one round.
            while (::read(wakeRead, drain, sizeof drain) > 0) {}
            woken = true;
        }
        if (fds[1].revents & POLLIN)
            accept();
        // A broken notification connection is dropped. listen retries it after 10 seconds, and
        // meanwhile delivery still runs every pollMillis.
        if (wakeup && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
            try {
                woken = wakeup->drain() || woken;
            } catch (const std::exception &e) {
                Log::error(kLog, std::string("lost the notification connection: ") + e.what());
                wakeup.reset();
            }
        }
        // Connections accepted in this round were appended after fds was built. They have no slot
        // yet and wait for the next round.
        std::size_t i = 3;
        for (Connection &c : connections) {
            if (i >= fds.size())
                break; // accepted during this round
            short ev = fds[i++].revents;
            if (ev & (POLLIN | POLLHUP | POLLERR))
                readFrom(c);
            if (!c.out.empty() && c.fd >= 0)
                flush(c);
        }
        auto now = SteadyClock::now();
        for (Connection &c : connections)
            if (c.fd >= 0)
                periodic(c, now);
        // Delivers on a wakeup and at least every pollMillis, so messages queued without a
        // notification still go out.
        if (woken || now >= nextDelivery) {
            try {
                deliver();
            } catch (const std::exception &e) {
                Log::error(kLog, std::string("delivery failed: ") + e.what());
            }
            nextDelivery = now + std::chrono::milliseconds(settings.pollMillis);
        }
        // Expiry runs at most once every 10 minutes, and a failure only logs.
        if (now - lastExpiry > std::chrono::minutes(10)) {
            lastExpiry = now;
            try {
                push.expire();
            } catch (const std::exception &e) {
                Log::error(kLog, std::string("expiry failed: ") + e.what());
            }
        }
        // A closing connection is shut only once its refusal or close frame is fully sent. Erasing
        // only here keeps list references and poll slots valid for the rest of the round.
        for (auto it = connections.begin(); it != connections.end();) {
            if (it->fd >= 0 && it->closing && it->out.empty()) {
                ::shutdown(it->fd, SHUT_RDWR);
                ::close(it->fd);
                it->fd = -1;
            }
            it = it->fd < 0 ? connections.erase(it) : std::next(it);
        }
    }
    // On stop, each remaining socket gets a best-effort close frame with code 1001 before it is
    // closed.
    for (Connection &c : connections)
        if (c.fd >= 0) {
            std::string bye = WebSocket::closeFrame(1001);
            [[maybe_unused]] ssize_t n = ::send(c.fd, bye.data(), bye.size(), MSG_NOSIGNAL);
            ::close(c.fd);
        }
    connections.clear();
}

void PushHub::Impl::listen(SteadyClock::time_point now)
{
    // Tries only when notifyDbUrl is set, no wakeup connection exists, and 10 seconds have passed
    // since the last try.
    if (settings.notifyDbUrl.empty() || wakeup || now - lastListenTry < std::chrono::seconds(10))
        return;
    lastListenTry = now;
    try {
        wakeup = std::make_unique<PushWakeup>(settings.notifyDbUrl);
    } catch (const std::exception &e) {
        Log::error(kLog, std::string("cannot listen for queued messages, polling only: ") + e.what());
    }
}

void PushHub::Impl::accept()
{
    // The listener is non-blocking, so this accepts until accept4 fails. Above maxConnections, a
    // client gets an HTTP 503 and is closed at once.
    for (;;) {
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (connections.size() >= settings.maxConnections) {
            std::string busy = WebSocket::refusal(503, "error.busy");
            [[maybe_unused]] ssize_t n = ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL);
            ::close(fd);
            continue;
        }
        int yes = 1;
        // Small frames go out at once instead of waiting to be combined.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        Connection c;
        c.fd = fd;
        c.accepted = c.lastInput = c.lastCheck = SteadyClock::now();
        connections.push_back(std::move(c));
    }
}

void PushHub::Impl::readFrom(Connection &c)
{
    char buf[4096];
    for (;;) {
        ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        if (n > 0) {
            c.in.append(buf, static_cast<std::size_t>(n));
            c.lastInput = SteadyClock::now();
            // Stops reading once more than 8192 + 4*4096 = 24576 bytes are buffered. The rest
            // stays in the kernel until a later round.
            if (c.in.size() > kMaxHead + kMaxFrame * 4)
                break;
            continue;
        }
        // A zero read means the peer closed, and errors other than would-block or interrupt are
        // treated the same. The socket is closed and any unsent output is lost.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            ::close(c.fd);
            c.fd = -1;
            return;
        }
        if (errno == EINTR)
            continue;
        break;
    }
    // Input that arrives for a closing connection is discarded.
    if (c.closing) {
        c.in.clear();
        return;
    }
    if (!c.open)
        handshake(c);
    if (c.open && !c.closing)
        frames(c);
}

void PushHub::Impl::handshake(Connection &c)
{
    std::size_t consumed = 0;
    bool bad = false;
    // Returns nothing while the request head is incomplete. A refusal follows only when the
    // request is malformed or passes kMaxHead without a full head.
    auto request = WebSocket::parseRequest(c.in, consumed, bad);
    if (!request) {
        if (bad || c.in.size() > kMaxHead)
            refuse(c, 400, "error.badRequest");
        return;
    }
    c.in.erase(0, consumed);
    // The query string is ignored when matching the path.
    std::string path = request->target.substr(0, request->target.find('?'));
    if (path != "/push")
        return refuse(c, 404, "error.notFound");
    if (!WebSocket::isUpgrade(*request))
        return refuse(c, 400, "error.badRequest");
    std::string bearer = bearerOf(request->header("authorization"));
    std::optional<Caller> caller;
    try {
        caller = sessions.authenticate(bearer);
        if (!caller)
            return refuse(c, 401, "error.unauthorized");
        // PushService picks the device token from the user id and the client's vocaby-device
        // header. A database failure here refuses with 503 instead of 401.
        c.deviceToken = push.deviceToken(caller->userId, request->header("vocaby-device"));
    } catch (const std::exception &e) {
        Log::error(kLog, std::string("handshake failed: ") + e.what());
        return refuse(c, 503, "error.unknown");
    }
    c.bearer = bearer;
    c.userId = caller->userId;
    c.open = true;
    // The 101 reply is queued before the token frame, so the device learns its token before any
    // message. deliver then sends what is already waiting.
    c.out += WebSocket::switchingProtocols(request->header("sec-websocket-key"));
    sendJson(c, {{"type", "token"}, {"token", c.deviceToken}});
    deliver();
}

void PushHub::Impl::frames(Connection &c)
{
    while (!c.in.empty() && !c.closing) {
        WebSocket::Frame frame;
        std::size_t consumed = 0;
        auto result = WebSocket::parseFrame(c.in, true, kMaxFrame, frame, consumed);
        if (result == WebSocket::Parse::Incomplete)
            return;
        // An oversized frame closes with 1009 and any other parse error with 1002.
        if (result != WebSocket::Parse::Done)
            return closeWith(c, result == WebSocket::Parse::TooLarge ? 1009 : 1002);
        // The frame is removed from the buffer, so one read can yield several frames.
        c.in.erase(0, consumed);
        switch (frame.opcode) {
        case WebSocket::Opcode::Text:
            if (!frame.fin)
                return closeWith(c, 1009); // device messages are small, never fragmented
            onText(c, frame.payload);
            break;
        case WebSocket::Opcode::Ping:
            // The pong echoes the ping's payload.
            c.out += WebSocket::encodeFrame(WebSocket::Opcode::Pong, frame.payload);
            break;
        case WebSocket::Opcode::Pong:
            break;
        case WebSocket::Opcode::Close:
            // A close from the device is answered with 1000, and the socket is shut once that
            // frame is sent.
            return closeWith(c, 1000);
        default:
            // Any other opcode, such as binary or continuation, closes with 1003.
            return closeWith(c, 1003);
        }
    }
}

void PushHub::Impl::onText(Connection &c, const std::string &text)
{
    Json json = Json::parse(text, nullptr, false);
    // Only {"type":"ack","id":"..."} with a string id is acted on. Any other text is ignored.
    if (!json.is_object() || json.value("type", std::string()) != "ack" || !json.contains("id")
        || !json["id"].is_string())
        return;
    std::string id = json["id"].get<std::string>();
    // An id that this socket did not send, or that was already acknowledged, is ignored, so one
    // device cannot mark another's messages delivered.
    if (c.sent.erase(id) == 0)
        return;
    try {
        push.delivered(id, c.deviceToken);
    } catch (const std::exception &e) {
        Log::error(kLog, std::string("acknowledgement not stored: ") + e.what());
    }
}

void PushHub::Impl::deliver()
{
    // One query covers every open device token, and each result is then matched to its sockets.
    std::vector<std::string> tokens;
    for (const Connection &c : connections)
        if (c.fd >= 0 && c.open && !c.closing)
            tokens.push_back(c.deviceToken);
    if (tokens.empty())
        return;
    for (const PushService::Queued &q : push.pending(tokens)) {
        for (Connection &c : connections) {
            // Only the socket of that device, signed in as the message's user.
            if (c.fd < 0 || !c.open || c.closing || c.deviceToken != q.deviceToken || c.userId != q.userId)
                continue;
            // The insert fails if the message was already sent and is not yet acknowledged, so
            // repeated polls do not send it again.
            if (!c.sent.insert(q.id).second)
                continue;
            sendJson(c, {{"type", "message"}, {"id", q.id}, {"message", q.message}});
        }
    }
    // Flushes at once instead of waiting for POLLOUT in the next round.
    for (Connection &c : connections)
        if (c.fd >= 0 && !c.out.empty())
            flush(c);
}

void PushHub::Impl::periodic(Connection &c, SteadyClock::time_point now)
{
    if (!c.open) {
        // A connection that has not finished its handshake after 10 seconds is closed, unless it
        // is already sending a refusal.
        if (now - c.accepted > kHandshakeTime && !c.closing) {
            ::close(c.fd); // never finished its handshake
            c.fd = -1;
        }
        return;
    }
    if (c.closing)
        return;
    // Any input resets lastInput, including the pongs to the ping sent at each check. With
    // checkSeconds 30, for example, 90 silent seconds close the socket.
    if (now - c.lastInput > std::chrono::seconds(settings.checkSeconds * 3)) {
        ::close(c.fd); // gone without a word: no pong for three checks
        c.fd = -1;
        return;
    }
    if (now - c.lastCheck < std::chrono::seconds(settings.checkSeconds))
        return;
    c.lastCheck = now;
    try {
        // The bearer token is checked again every checkSeconds. A session that ended or now
        // belongs to another user closes the socket with 1008.
        auto caller = sessions.authenticate(c.bearer);
        if (!caller || caller->userId != c.userId)
            return closeWith(c, 1008);
        if (push.needsRenewal(c.deviceToken)) {
            std::string renewed = push.deviceToken(c.userId, c.deviceToken);
            if (renewed != c.deviceToken) {
                c.deviceToken = renewed;
                // Clearing sent lets pending messages go out again under the new token. The device
                // learns the new token from a token frame.
                c.sent.clear();
                sendJson(c, {{"type", "token"}, {"token", renewed}});
            }
        }
    } catch (const std::exception &e) {
        // A failed check only logs; the connection stays open and is still pinged.
        Log::error(kLog, std::string("session check failed: ") + e.what());
    }
    c.out += WebSocket::encodeFrame(WebSocket::Opcode::Ping, "");
}

void PushHub::Impl::sendJson(Connection &c, const Json &json)
{
    // A backlog above 1 MiB closes the connection with 1008 instead of buffering more.
    if (c.out.size() > kMaxOutput)
        return closeWith(c, 1008); // a device that does not read
    c.out += WebSocket::encodeFrame(WebSocket::Opcode::Text, json.dump());
}

void PushHub::Impl::flush(Connection &c)
{
    while (!c.out.empty()) {
        ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            c.out.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        // On would-block, the rest waits for POLLOUT. A zero send or any other error closes the
        // socket and drops its output.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n < 0 && errno == EINTR)
            continue;
        ::close(c.fd);
        c.fd = -1;
        c.out.clear();
        return;
    }
}

void PushHub::Impl::refuse(Connection &c, int status, const std::string &reason)
{
    // The refusal replaces any output, so only this HTTP response is sent before the socket is
    // shut.
    c.out = WebSocket::refusal(status, reason);
    c.in.clear();
    c.closing = true;
}

void PushHub::Impl::closeWith(Connection &c, std::uint16_t code)
{
    // Only the first close code is sent; later calls do nothing.
    if (c.closing)
        return;
    c.out += WebSocket::closeFrame(code);
    c.in.clear();
    c.closing = true;
}

} // namespace vocaby
