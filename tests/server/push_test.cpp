// The push channel: the WebSocket framing, the device socket, device tokens and
// the `push` admin command against the database of a running server.
#include "push/WebSocket.h"
#include "support/Accounts.h"
#include "support/ServerCommand.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

using namespace vocaby::test;
using vocaby::WebSocket;

namespace {

// Runs `vocaby-server push ...` on the server's database; returns the exit
// status and fills `output` with what it printed.
int runPush(const TestServer &server, std::vector<std::string> args, std::string &output) {
    args.insert(args.begin(), {"push", "--db", server.dbUrl(), "--data-dir", server.dataDir()});
    return runServerCommand(args, output);
}

// A device's end of the push socket: a blocking client that masks its frames.
class Device {
public:
    Device(int port, const std::string &bearer, const std::string &previousToken = "") {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
        if (::connect(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) return;
        std::string request = "GET /push HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
        if (!bearer.empty()) request += "Authorization: Bearer " + bearer + "\r\n";
        if (!previousToken.empty()) request += "Vocaby-Device: " + previousToken + "\r\n";
        sendAll(request + "\r\n");
        while (buffer_.find("\r\n\r\n") == std::string::npos && fill()) {}
        auto end = buffer_.find("\r\n\r\n");
        status_ = buffer_.size() > 12 ? std::stoi(buffer_.substr(9, 3)) : 0;
        buffer_.erase(0, end == std::string::npos ? buffer_.size() : end + 4);
    }
    ~Device() { close(); }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int status() const { return status_; }

    // The next text frame as JSON, answering pings; null when the socket ends.
    vocaby::Json next() {
        for (;;) {
            WebSocket::Frame frame;
            std::size_t used = 0;
            auto parsed = WebSocket::parseFrame(buffer_, false, 1 << 20, frame, used);
            if (parsed == WebSocket::Parse::Done) {
                buffer_.erase(0, used);
                if (frame.opcode == WebSocket::Opcode::Ping)
                    sendAll(WebSocket::encodeFrame(WebSocket::Opcode::Pong, frame.payload, 0x01020304u));
                else if (frame.opcode == WebSocket::Opcode::Text)
                    return vocaby::Json::parse(frame.payload);
                else if (frame.opcode == WebSocket::Opcode::Close)
                    return nullptr;
                continue;
            }
            if (parsed != WebSocket::Parse::Incomplete || !fill()) return nullptr;
        }
    }
    std::string token() {
        auto frame = next();
        EXPECT_EQ(frame.value("type", ""), "token") << frame.dump();
        return frame.value("token", "");
    }
    vocaby::Json message() {
        auto frame = next();
        EXPECT_EQ(frame.value("type", ""), "message") << frame.dump();
        return frame;
    }
    void ack(const vocaby::Json &frame) {
        vocaby::Json ack = {{"type", "ack"}, {"id", frame.at("id")}};
        sendAll(WebSocket::encodeFrame(WebSocket::Opcode::Text, ack.dump(), 0xA1B2C3D4u));
    }

private:
    void sendAll(const std::string &data) {
        if (fd_ < 0) return;
        [[maybe_unused]] ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
    }
    bool fill() {
        // A generous bound so a broken server fails the test instead of hanging it.
        pollfd p{fd_, POLLIN, 0};
        if (fd_ < 0 || ::poll(&p, 1, 20000) <= 0) return false;
        char buf[4096];
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) return false;
        buffer_.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    int fd_ = -1;
    int status_ = 0;
    std::string buffer_;
};

int pushPort(ApiClient &api, const TestServer &server) {
    auto reply = api.get("push", server.clientToken());
    std::string url = reply.data().at("url").get<std::string>();
    EXPECT_EQ(url.rfind("ws://127.0.0.1:", 0), 0u) << url;
    EXPECT_EQ(url.substr(url.size() - 5), "/push");
    return std::stoi(url.substr(url.rfind(':') + 1));
}

} // namespace

TEST(WebSocketFrames, HandshakeAndFraming) {
    // The example of RFC 6455, section 1.3.
    EXPECT_EQ(WebSocket::acceptKey("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");

    for (std::size_t size : {0u, 5u, 125u, 126u, 65535u, 65536u}) {
        std::string payload(size, 'x');
        std::string masked = WebSocket::encodeFrame(WebSocket::Opcode::Text, payload, 0x37FA213Du);
        WebSocket::Frame frame;
        std::size_t used = 0;
        ASSERT_EQ(WebSocket::parseFrame(masked, true, 1 << 20, frame, used), WebSocket::Parse::Done) << size;
        EXPECT_EQ(used, masked.size());
        EXPECT_EQ(frame.payload, payload);
        EXPECT_EQ(WebSocket::parseFrame(masked.substr(0, masked.size() - 1), true, 1 << 20, frame, used),
                  WebSocket::Parse::Incomplete);
        // A server takes masked frames only, a client unmasked ones.
        EXPECT_EQ(WebSocket::parseFrame(masked, false, 1 << 20, frame, used), WebSocket::Parse::Bad);
    }
    WebSocket::Frame frame;
    std::size_t used = 0;
    std::string big = WebSocket::encodeFrame(WebSocket::Opcode::Text, std::string(5000, 'y'), 1u);
    EXPECT_EQ(WebSocket::parseFrame(big, true, 4096, frame, used), WebSocket::Parse::TooLarge);
    std::string longPing = WebSocket::encodeFrame(WebSocket::Opcode::Ping, std::string(126, 'p'), 1u);
    EXPECT_EQ(WebSocket::parseFrame(longPing, true, 4096, frame, used), WebSocket::Parse::Bad);

    std::size_t consumed = 0;
    bool bad = false;
    std::string head = "GET /push HTTP/1.1\r\nUpgrade: WebSocket\r\nConnection: keep-alive, Upgrade\r\n"
                       "Sec-WebSocket-Key: abc\r\nSec-WebSocket-Version: 13\r\n\r\nrest";
    auto request = WebSocket::parseRequest(head, consumed, bad);
    ASSERT_TRUE(request);
    EXPECT_TRUE(WebSocket::isUpgrade(*request));
    EXPECT_EQ(consumed, head.find("rest"));
    EXPECT_EQ(request->header("sec-websocket-key"), "abc");
    EXPECT_FALSE(WebSocket::parseRequest("GET /push HTTP/1.1\r\nHost: x\r\n", consumed, bad));
    EXPECT_FALSE(bad);
    EXPECT_FALSE(WebSocket::parseRequest("nonsense\r\n\r\n", consumed, bad));
    EXPECT_TRUE(bad);
}

class PushTest : public ServerTest {};

TEST_P(PushTest, SocketNeedsASession) {
    int port = pushPort(*api, *server);
    EXPECT_EQ(Device(port, "").status(), 401);
    EXPECT_EQ(Device(port, server->clientToken()).status(), 401);
    EXPECT_EQ(Device(port, "not-a-session-token-at-all-0123456789").status(), 401);
    TestUser ann = signUp(*server, *api, "Ann", "ann@example.org");
    Device device(port, ann.token);
    EXPECT_EQ(device.status(), 101);
    EXPECT_FALSE(device.token().empty());
}

TEST_P(PushTest, AdminMessageReachesOnlyThatUsersDevices) {
    int port = pushPort(*api, *server);
    TestUser ann = signUp(*server, *api, "Ann", "ann@example.org");
    TestUser bob = signUp(*server, *api, "Bob", "bob@example.org");
    Device annLaptop(port, ann.token), annDesk(port, ann.token), bobLaptop(port, bob.token);
    annLaptop.token();
    annDesk.token();
    bobLaptop.token();

    std::string out;
    ASSERT_EQ(runPush(*server, {"--email", "Ann@Example.org", "--title", "New words", "--body", "Your set is ready",
                                "--url", "https://example.org/sets", "--image", "https://example.org/a.png"},
                      out),
              0)
        << out;
    EXPECT_NE(out.find("queued for 2 devices"), std::string::npos) << out;
    for (Device *device : {&annLaptop, &annDesk}) {
        auto frame = device->message();
        const auto &message = frame.at("message");
        EXPECT_EQ(message.at("notification").at("title"), "New words");
        EXPECT_EQ(message.at("notification").at("body"), "Your set is ready");
        EXPECT_EQ(message.at("notification").at("image"), "https://example.org/a.png");
        EXPECT_EQ(message.at("data").at("url"), "https://example.org/sets");
        device->ack(frame);
    }
    // Bob's first message is his own: Ann's never reached him.
    ASSERT_EQ(runPush(*server, {"--email", "bob@example.org", "--title", "Hi Bob", "--body", "Only for you"}, out), 0)
        << out;
    auto bobs = bobLaptop.message();
    EXPECT_EQ(bobs.at("message").at("notification").at("title"), "Hi Bob");
    EXPECT_FALSE(bobs.at("message").at("data").contains("url"));
}

TEST_P(PushTest, UnacknowledgedMessagesComeAgainAndTokensStay) {
    int port = pushPort(*api, *server);
    TestUser ann = signUp(*server, *api, "Ann", "ann@example.org");
    std::string token;
    {
        Device device(port, ann.token);
        token = device.token();
        std::string out;
        ASSERT_EQ(runPush(*server, {"--email", "ann@example.org", "--title", "First", "--body", "one"}, out), 0) << out;
        EXPECT_EQ(device.message().at("message").at("notification").at("title"), "First");
        // closed without an acknowledgement
    }
    Device again(port, ann.token, token);
    EXPECT_EQ(again.token(), token);
    auto frame = again.message();
    EXPECT_EQ(frame.at("message").at("notification").at("title"), "First");
    again.ack(frame);
    std::string out;
    ASSERT_EQ(runPush(*server, {"--email", "ann@example.org", "--title", "Second", "--body", "two"}, out), 0) << out;
    EXPECT_EQ(again.message().at("message").at("notification").at("title"), "Second");

    // Another user presenting Ann's token gets a token of his own.
    TestUser bob = signUp(*server, *api, "Bob", "bob@example.org");
    Device bobs(port, bob.token, token);
    std::string bobToken = bobs.token();
    EXPECT_NE(bobToken, token);
    EXPECT_FALSE(bobToken.empty());
}

TEST_P(PushTest, AdminCommandRefusesWhatItCannotSend) {
    std::string out;
    EXPECT_EQ(runPush(*server, {"--email", "nobody@example.org", "--title", "T", "--body", "B"}, out), 1);
    EXPECT_NE(out.find("no account has the address nobody@example.org"), std::string::npos) << out;
    signUp(*server, *api, "Ann", "ann@example.org");
    EXPECT_EQ(runPush(*server, {"--email", "ann@example.org", "--title", "T", "--body", "B"}, out), 1);
    EXPECT_NE(out.find("has no device"), std::string::npos) << out;
    EXPECT_EQ(runPush(*server, {"--email", "ann@example.org", "--title", "T"}, out), 2);
    EXPECT_NE(out.find("--body"), std::string::npos) << out;
}

VOCABY_BACKENDS(PushTest);

class PushRenewalTest : public ServerTest {
protected:
    void SetUp() override {
        extraArgs = {"--push-token-days", "0"};
        ServerTest::SetUp();
    }
};

TEST_P(PushRenewalTest, RenewedTokenKeepsWaitingMessages) {
    int port = pushPort(*api, *server);
    TestUser ann = signUp(*server, *api, "Ann", "ann@example.org");
    std::string first;
    {
        Device device(port, ann.token);
        first = device.token();
    }
    std::string out;
    ASSERT_EQ(runPush(*server, {"--email", "ann@example.org", "--title", "Waiting", "--body", "for you"}, out), 0)
        << out;
    Device again(port, ann.token, first);
    std::string renewed = again.token();
    EXPECT_NE(renewed, first);
    EXPECT_EQ(again.message().at("message").at("notification").at("title"), "Waiting");
    // The old token is gone: the user has one device.
    auto update = api->post("update_user", ann.token, {{"email", ann.email}, {"notificationToken", renewed}});
    EXPECT_EQ(update.status, 200) << update.raw;
    ASSERT_EQ(runPush(*server, {"--email", "ann@example.org", "--title", "Again", "--body", "x"}, out), 0) << out;
    EXPECT_NE(out.find("queued for 1 device"), std::string::npos) << out;
}

VOCABY_BACKENDS(PushRenewalTest);
