#pragma once
#include "mail/Mailer.h"
#include "mail/OutboxMailer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vocaby {

// Delivers through an SMTP server on a background thread, with libcurl:
// smtp://[user:password@]host[:port] (STARTTLS when offered, required before credentials
// unless the server is on this machine) or smtps://... (TLS from the start). Certificates
// are checked against the system's authorities. A message that cannot be delivered is
// kept in the outbox folder.
class SmtpMailer : public Mailer
{
public:
    struct Endpoint
    {
        bool implicitTls = false;
        std::string host;
        int port = 25;
        std::string user;
        std::string password;
        static Endpoint parse(const std::string &url); // throws std::invalid_argument
        std::string url() const;                       // as libcurl takes it
    };
    SmtpMailer(Endpoint endpoint, std::unique_ptr<OutboxMailer> fallback);
    ~SmtpMailer() override;
    void send(const MailMessage &message) override;
    // Delivers one message now; throws std::runtime_error on failure.
    void deliver(const MailMessage &message);

private:
    void run();
    Endpoint endpoint_;
    std::unique_ptr<OutboxMailer> fallback_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<MailMessage> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace vocaby
