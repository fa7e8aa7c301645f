// The push channel: the WebSocket framing, the device socket, device tokens and
// the `push` admin command against the database of a running server.
#include "server_test_paths.h"
#include "push/WebSocket.h"
#include "support/Accounts.h"
#include "support/PushDevice.h"

#include <gtest/gtest.h>

using namespace vocaby::test;
using vocaby::WebSocket;

TEST(WebSocketFrames, HandshakeAndFraming)
{
    // The example of RFC 6455, section 1.3.
    EXPECT_EQ(WebSocket::acceptKey("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");

    // These sizes sit on the length encoding's edges: up to 125 fits the first length field, 126
    // to 65535 take a 16-bit extension, and 65536 needs the 64-bit one.
    for (std::size_t size : {0u, 5u, 125u, 126u, 65535u, 65536u}) {
        std::string payload(size, 'x');
        // A mask key is given, so the frame is masked as a client sends it; the server side parses
        // it below with true.
        std::string masked = WebSocket::encodeFrame(WebSocket::Opcode::Text, payload, 0x37FA213Du);
        WebSocket::Frame frame;
        std::size_t used = 0;
        // The limit of 1 << 20 (1048576) bytes lies above the largest payload here, so only
        // framing is checked.
        ASSERT_EQ(WebSocket::parseFrame(masked, true, 1 << 20, frame, used), WebSocket::Parse::Done) << size;
        EXPECT_EQ(used, masked.size());
        EXPECT_EQ(frame.payload, payload);
        // One byte short gives Incomplete rather than Bad, so a reader waits for more data instead
        // of dropping the connection.
        EXPECT_EQ(WebSocket::parseFrame(masked.substr(0, masked.size() - 1), true, 1 << 20, frame, used),
                  WebSocket::Parse::Incomplete);
        // A server takes masked frames only, a client unmasked ones.
        EXPECT_EQ(WebSocket::parseFrame(masked, false, 1 << 20, frame, used), WebSocket::Parse::Bad);
    }
    WebSocket::Frame frame;
    std::size_t used = 0;
    std::string big = WebSocket::encodeFrame(WebSocket::Opcode::Text, std::string(5000, 'y'), 1u);
    // 5000 bytes against a limit of 4096 gives TooLarge, not Bad.
    EXPECT_EQ(WebSocket::parseFrame(big, true, 4096, frame, used), WebSocket::Parse::TooLarge);
    std::string longPing = WebSocket::encodeFrame(WebSocket::Opcode::Ping, std::string(126, 'p'), 1u);
    // A control frame may carry at most 125 bytes, so a 126-byte ping is Bad even though it is
    // under the size limit.
    EXPECT_EQ(WebSocket::parseFrame(longPing, true, 4096, frame, used), WebSocket::Parse::Bad);

    std::size_t consumed = 0;
    bool bad = false;
    // Mixed-case "WebSocket" and a Connection header listing two tokens must still count as an
    // upgrade; the bytes after the blank line must be left unread.
    std::string head = "GET /push HTTP/1.1\r\nUpgrade: WebSocket\r\nConnection: keep-alive, Upgrade\r\n"
                       "Sec-WebSocket-Key: abc\r\nSec-WebSocket-Version: 13\r\n\r\nrest";
    auto request = WebSocket::parseRequest(head, consumed, bad);
    ASSERT_TRUE(request);
    EXPECT_TRUE(WebSocket::isUpgrade(*request));
    // Consumed ends just after the blank line, leaving "rest" for the frame parser.
    EXPECT_EQ(consumed, head.find("rest"));
    // The header is looked up by its lower-case name and still found.
    EXPECT_EQ(request->header("sec-websocket-key"), "abc");
    // Without the closing blank line the head is only unfinished: no request, and bad stays false.
    EXPECT_FALSE(WebSocket::parseRequest("GET /push HTTP/1.1\r\nHost: x\r\n", consumed, bad));
    EXPECT_FALSE(bad);
    // A head that ends but cannot be parsed sets bad, which separates it from waiting for more
    // bytes.
    EXPECT_FALSE(WebSocket::parseRequest("nonsense\r\n\r\n", consumed, bad));
    EXPECT_TRUE(bad);
}

class PushTest : public ServerTest
{};

TEST_P(PushTest, SocketNeedsASession)
{
    int port = pushPort(*api, *server);
    EXPECT_EQ(PushDevice(port, "").status(), 401);
    // The client token is not a session, so it is refused like an empty or made-up token.
    EXPECT_EQ(PushDevice(port, server->clientToken()).status(), 401);
    EXPECT_EQ(PushDevice(port, "not-a-session-token-at-all-0123456789").status(), 401);
    TestUser ann = signUp(*server, *api, "Ann", "ann@example.org");
    PushDevice device(port, ann.token);
    // 101 is the protocol switch; the device then receives a device token of its own.
    EXPECT_EQ(device.status(), 101);
    EXPECT_FALSE(device.token().empty());
}

TEST_P(PushTest, AdminMessageReachesOnlyThatUsersDevices)
{
    int port = pushPort(*api, *server);
    TestUser ann = signUp(*server, *api, "Ann", "ann@example.org");
    TestUser bob = signUp(*server, *api, "Bob", "bob@example.org");
    PushDevice annLaptop(port, ann.token), annDesk(port, ann.token), bobLaptop(port, bob.token);
    // Reading each token waits until every device is registered, so the push below finds all
    // three.
    annLaptop.token();
    annDesk.token();
    bobLaptop.token();

    std::string out;
    // The address differs in case from Ann's sign-up, yet it finds her account.
    ASSERT_EQ(server->runPush({"--email", "Ann@Example.org", "--title", "New words", "--body", "Your set is ready",
                               "--url", "https://example.org/sets", "--image", "https://example.org/a.png"},
                              out),
              0)
        << out;
    // Two devices: both of Ann's and none of Bob's.
    EXPECT_NE(out.find("queued for 2 devices"), std::string::npos) << out;
    for (PushDevice *device : {&annLaptop, &annDesk}) {
        auto frame = device->message();
        const auto &message = frame.at("message");
        EXPECT_EQ(message.at("notification").at("title"), "New words");
        EXPECT_EQ(message.at("notification").at("body"), "Your set is ready");
        EXPECT_EQ(message.at("notification").at("image"), "https://example.org/a.png");
        EXPECT_EQ(message.at("data").at("url"), "https://example.org/sets");
        // Acknowledged frames are not sent again, as the next test shows.
        device->ack(frame);
    }
    // Bob's first message is his own: Ann's never reached him.
    ASSERT_EQ(server->runPush({"--email", "bob@example.org", "--title", "Hi Bob", "--body", "Only for you"}, out), 0)
        << out;
    auto bobs = bobLaptop.message();
    EXPECT_EQ(bobs.at("message").at("notification").at("title"), "Hi Bob");
    // Without --url the data block has no url key at all.
    EXPECT_FALSE(bobs.at("message").at("data").contains("url"));
}

TEST_P(PushTest, UnacknowledgedMessagesComeAgainAndTokensStay)
{
    int port = pushPort(*api, *server);
    TestUser ann = signUp(*server, *api, "Ann", "ann@example.org");
    std::string token;
    {
        // The device lives only in this block, so its connection closes without acknowledging the
        // message.
        PushDevice device(port, ann.token);
        token = device.token();
        std::string out;
        ASSERT_EQ(server->runPush({"--email", "ann@example.org", "--title", "First", "--body", "one"}, out), 0) << out;
        EXPECT_EQ(device.message().at("message").at("notification").at("title"), "First");
        // closed without an acknowledgement
    }
    // The third argument presents the earlier device token, which the server keeps for the same
    // user.
    PushDevice again(port, ann.token, token);
    EXPECT_EQ(again.token(), token);
    auto frame = again.message();
    // The unacknowledged message is delivered again on reconnecting.
    EXPECT_EQ(frame.at("message").at("notification").at("title"), "First");
    again.ack(frame);
    std::string out;
    ASSERT_EQ(server->runPush({"--email", "ann@example.org", "--title", "Second", "--body", "two"}, out), 0) << out;
    // After the acknowledgement only "Second" arrives: "First" is not repeated.
    EXPECT_EQ(again.message().at("message").at("notification").at("title"), "Second");

    // Another user presenting Ann's token gets a token of his own.
    TestUser bob = signUp(*server, *api, "Bob", "bob@example.org");
    // Ann's token presented with Bob's session is not taken over; Bob gets a fresh one.
    PushDevice bobs(port, bob.token, token);
    std::string bobToken = bobs.token();
    EXPECT_NE(bobToken, token);
    EXPECT_FALSE(bobToken.empty());
}

TEST_P(PushTest, AdminCommandRefusesWhatItCannotSend)
{
    std::string out;
    // An unknown address exits with 1, as does an account without devices below.
    EXPECT_EQ(server->runPush({"--email", "nobody@example.org", "--title", "T", "--body", "B"}, out), 1);
    EXPECT_NE(out.find("no account has the address nobody@example.org"), std::string::npos) << out;
    signUp(*server, *api, "Ann", "ann@example.org");
    EXPECT_EQ(server->runPush({"--email", "ann@example.org", "--title", "T", "--body", "B"}, out), 1);
    EXPECT_NE(out.find("has no device"), std::string::npos) << out;
    // A missing --body exits with 2 and names the option in the output.
    EXPECT_EQ(server->runPush({"--email", "ann@example.org", "--title", "T"}, out), 2);
    EXPECT_NE(out.find("--body"), std::string::npos) << out;
}

VOCABY_BACKENDS(PushTest);

class PushRenewalTest : public ServerTest
{
protected:
    void SetUp() override
    {
        // Tokens with a lifetime of zero days make a presented token get renewed on reconnecting;
        // the arguments must be set before the base SetUp starts the server.
        extraArgs = {"--push-token-days", "0"};
        ServerTest::SetUp();
    }
};

TEST_P(PushRenewalTest, RenewedTokenKeepsWaitingMessages)
{
    int port = pushPort(*api, *server);
    TestUser ann = signUp(*server, *api, "Ann", "ann@example.org");
    std::string first;
    {
        PushDevice device(port, ann.token);
        // The device closes before the push, so the message waits for a later connection.
        first = device.token();
    }
    std::string out;
    ASSERT_EQ(server->runPush({"--email", "ann@example.org", "--title", "Waiting", "--body", "for you"}, out), 0)
        << out;
    PushDevice again(port, ann.token, first);
    std::string renewed = again.token();
    EXPECT_NE(renewed, first);
    EXPECT_EQ(again.message().at("message").at("notification").at("title"), "Waiting");
    // The old token is gone: the user has one device.
    auto update = api->post("update_user", ann.token, {{"email", ann.email}, {"notificationToken", renewed}});
    EXPECT_EQ(update.status, 200) << update.raw;
    ASSERT_EQ(server->runPush({"--email", "ann@example.org", "--title", "Again", "--body", "x"}, out), 0) << out;
    // One device after the renewal: the old token was replaced, not kept beside the new one.
    EXPECT_NE(out.find("queued for 1 device"), std::string::npos) << out;
}

VOCABY_BACKENDS(PushRenewalTest);
