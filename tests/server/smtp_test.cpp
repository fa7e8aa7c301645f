// Mail over SMTP: a small SMTP peer on loopback receives the activation mail; when no
// SMTP server answers, the mail is kept in the outbox.
#include "mail/SmtpMailer.h"
#include "support/Accounts.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <thread>

using namespace vocaby::test;

namespace {

// Accepts one conversation and records the DATA part.
class SmtpPeer
{
public:
    // The address's port is left at zero, so the kernel picks a free loopback port, which
    // getsockname then reads back. The thread starts last, after port_ is set.
    SmtpPeer()
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr *>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(fd_, 1);
        thread_ = std::thread([this] { serve(); });
    }
    ~SmtpPeer()
    {
        // Shutdown before close wakes a serve still blocked in accept, which then fails and
        // returns, so join ends even if no client connected.
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    int port() const { return port_; }
    // The predicate covers a notify that came before the wait. After 30 seconds this returns data_
    // as it stands, empty, so the checks fail instead of hanging.
    std::string waitForMessage()
    {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::seconds(30), [&] { return done_; });
        return data_;
    }
    std::string commands()
    {
        // serve appends from its own thread, so a copy is taken under the lock.
        std::lock_guard lock(mutex_);
        return commands_;
    }

private:
    // Only one connection is accepted; after QUIT it is closed and the thread ends.
    void serve()
    {
        int c = accept(fd_, nullptr, nullptr);
        if (c < 0)
            return;
        auto say = [&](const std::string &s) { (void)!write(c, s.data(), s.size()); };
        std::string buffer;
        // Returns the next line without its CRLF, reading 4096-byte chunks until a full line is
        // buffered; extra bytes stay in buffer for the next call. End of stream or a read error is
        // reported as "QUIT".
        auto line = [&]() -> std::string {
            for (;;) {
                auto end = buffer.find("\r\n");
                if (end != std::string::npos) {
                    std::string l = buffer.substr(0, end);
                    buffer.erase(0, end + 2);
                    return l;
                }
                char chunk[4096];
                ssize_t n = read(c, chunk, sizeof chunk);
                if (n <= 0)
                    return "QUIT";
                buffer.append(chunk, static_cast<std::size_t>(n));
            }
        };
        // The client waits for this 220 greeting before it sends EHLO.
        say("220 peer ready\r\n");
        for (;;) {
            std::string l = line();
            {
                std::lock_guard lock(mutex_);
                // Every command is logged, even ones answered with 500, so tests can search the
                // whole transcript.
                commands_ += l + "\n";
            }
            // rfind(prefix, 0) == 0 is a starts-with test; the two-line EHLO reply uses "250-" to
            // continue and "250 " to end.
            if (l.rfind("EHLO", 0) == 0)
                say("250-peer\r\n250 8BITMIME\r\n");
            else if (l.rfind("MAIL", 0) == 0 || l.rfind("RCPT", 0) == 0)
                say("250 ok\r\n");
            else if (l == "DATA") {
                say("354 go on\r\n");
                std::string message;
                // Lines are kept as received and dot-stuffing is not undone, so ".second" sent
                // stuffed is recorded as "..second".
                for (std::string d = line(); d != "."; d = line())
                    message += d + "\n";
                say("250 queued\r\n");
                std::lock_guard lock(mutex_);
                // data_ and done_ are set under the mutex before notifying, so waitForMessage sees
                // both together.
                data_ = message;
                done_ = true;
                cv_.notify_all();
            } else if (l == "QUIT") {
                say("221 bye\r\n");
                break;
            } else
                say("500 what\r\n");
        }
        close(c);
    }
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::string data_, commands_;
    bool done_ = false;
};

// Returns a loopback port the kernel just handed out, so a connection there is refused unless
// another socket takes it in the meantime.
int closedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    close(fd); // nothing listens there now
    return ntohs(addr.sin_port);
}

} // namespace

TEST(SmtpMail, TheActivationMailGoesOutOverSmtp)
{
    SmtpPeer peer;
    TestServer server(
        Backend::Sqlite,
        {"--smtp", "smtp://127.0.0.1:" + std::to_string(peer.port()), "--mail-from", "Vocaby <vocaby@example.org>"});
    server.start();
    ApiClient api(server.host(), server.port());
    auto r = api.post("register", server.clientToken(),
                      {{"name", "Alice"}, {"email", "alice@example.com"}, {"password", "secret1"}});
    ASSERT_EQ(r.status, 200) << r.raw;
    // Registration can answer 200 before the mail is sent, so the test waits for the DATA part
    // rather than reading it at once.
    std::string message = peer.waitForMessage();
    EXPECT_NE(message.find("To: alice@example.com"), std::string::npos) << message;
    EXPECT_NE(message.find("/activate?token="), std::string::npos) << message;
    EXPECT_NE(peer.commands().find("MAIL FROM:<vocaby@example.org>"), std::string::npos) << peer.commands();
    EXPECT_NE(peer.commands().find("RCPT TO:<alice@example.com>"), std::string::npos);
    // With SMTP delivery succeeding, nothing goes to the outbox fallback.
    EXPECT_TRUE(server.mailsTo("alice@example.com").empty()) << "a delivered mail is not kept";
}

TEST(SmtpMail, LinesStartingWithADotAreStuffedOnTheWire)
{
    SmtpPeer peer;
    // The process id keeps the outbox folder apart from other runs; the OutboxMailer is the
    // fallback passed to SmtpMailer.
    auto outbox = std::filesystem::temp_directory_path() / ("vocaby-outbox-" + std::to_string(::getpid()));
    vocaby::SmtpMailer mailer(vocaby::SmtpMailer::Endpoint::parse("smtp://127.0.0.1:" + std::to_string(peer.port())),
                              std::make_unique<vocaby::OutboxMailer>(outbox.string()));
    // The body has a line that is only "." and one starting with ".", and both must go out with a
    // doubled dot.
    mailer.deliver({"Vocaby <vocaby@example.org>", "Bob <bob@example.com>", "Dots", "first\n.\n.second\nlast"});
    std::string message = peer.waitForMessage();
    // A lone "." would have ended the DATA part early; stuffed, the whole body arrives.
    EXPECT_NE(message.find("\nfirst\n..\n..second\nlast\n"), std::string::npos) << message;
    EXPECT_NE(peer.commands().find("RCPT TO:<bob@example.com>"), std::string::npos) << peer.commands();
    std::filesystem::remove_all(outbox);
}

TEST(SmtpMail, UndeliverableMailIsKeptInTheOutbox)
{
    // The --smtp address points at a port nothing listens on, so delivery fails and the fallback
    // keeps the mail.
    TestServer server(Backend::Sqlite, {"--smtp", "smtp://127.0.0.1:" + std::to_string(closedPort())});
    server.start();
    ApiClient api(server.host(), server.port());
    auto r = api.post("register", server.clientToken(),
                      {{"name", "Alice"}, {"email", "alice@example.com"}, {"password", "secret1"}});
    ASSERT_EQ(r.status, 200) << r.raw;
    // Delivery runs in the background: wait until the fallback has written the file.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every 20 ms for up to 30 seconds; the activation link appears only once the kept mail
    // is there.
    while (server.lastLink("alice@example.com", "activate").empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(server.lastLink("alice@example.com", "activate").empty()) << server.log();
}
