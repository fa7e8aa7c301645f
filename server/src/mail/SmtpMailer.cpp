#include "mail/SmtpMailer.h"

#include "mail/SmtpSession.h"
#include "util/Clock.h"
#include "util/Crypto.h"
#include "util/HostName.h"
#include "util/Log.h"
#include "util/ObjectId.h"

#include <optional>
#include <stdexcept>

namespace vocaby {

SmtpMailer::Endpoint SmtpMailer::Endpoint::parse(const std::string &url) {
    Endpoint e;
    std::string rest;
    if (url.rfind("smtps://", 0) == 0) {
        e.implicitTls = true;
        e.port = 465;
        rest = url.substr(8);
    } else if (url.rfind("smtp://", 0) == 0) {
        rest = url.substr(7);
    } else {
        throw std::invalid_argument("the SMTP address must start with smtp:// or smtps://");
    }
    auto slash = rest.find('/');
    if (slash != std::string::npos) rest.erase(slash);
    auto at = rest.rfind('@');
    if (at != std::string::npos) {
        std::string credentials = rest.substr(0, at);
        rest = rest.substr(at + 1);
        auto colon = credentials.find(':');
        e.user = credentials.substr(0, colon);
        if (colon != std::string::npos) e.password = credentials.substr(colon + 1);
    }
    // host, host:port, [IPv6] or [IPv6]:port
    std::optional<std::string> port;
    if (!rest.empty() && rest[0] == '[') {
        auto close = rest.find(']');
        if (close == std::string::npos || (close + 1 < rest.size() && rest[close + 1] != ':'))
            throw std::invalid_argument("the SMTP address needs [IPv6] or [IPv6]:port");
        if (close + 1 < rest.size()) port = rest.substr(close + 2);
        e.host = rest.substr(1, close - 1);
    } else {
        auto colon = rest.rfind(':');
        if (colon != std::string::npos) port = rest.substr(colon + 1);
        e.host = rest.substr(0, colon);
    }
    if (port) {
        bool digits = !port->empty() && port->size() <= 5 && port->find_first_not_of("0123456789") == std::string::npos;
        e.port = digits ? std::stoi(*port) : 0;
        if (e.port < 1 || e.port > 65535) throw std::invalid_argument("the SMTP port must be a number from 1 to 65535");
    }
    if (e.host.empty()) throw std::invalid_argument("the SMTP address has no host");
    return e;
}

SmtpMailer::SmtpMailer(Endpoint endpoint, std::unique_ptr<OutboxMailer> fallback)
    : endpoint_(std::move(endpoint)), fallback_(std::move(fallback)), worker_([this] { run(); }) {}

SmtpMailer::~SmtpMailer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    worker_.join();
}

void SmtpMailer::send(const MailMessage &message) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(message);
    }
    cv_.notify_one();
}

void SmtpMailer::run() {
    for (;;) {
        MailMessage message;
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return; // stopping with nothing left
            message = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            deliver(message);
            Log::info("vocaby.mail", "mail delivered over SMTP");
        } catch (const std::exception &e) {
            Log::error("vocaby.mail", std::string("SMTP delivery failed, kept in the outbox: ") + e.what());
            fallback_->send(message);
        }
    }
}

static std::string addressOf(const std::string &mailbox) {
    auto lt = mailbox.find('<');
    auto gt = mailbox.find('>');
    if (lt != std::string::npos && gt != std::string::npos && gt > lt) return mailbox.substr(lt + 1, gt - lt - 1);
    return mailbox;
}

void SmtpMailer::deliver(const MailMessage &message) {
    SmtpSession s(endpoint_.host, endpoint_.port, endpoint_.implicitTls);
    s.expect(220);
    std::string ehlo = s.command("EHLO vocaby", 250);
    if (!endpoint_.implicitTls && ehlo.find("STARTTLS") != std::string::npos) {
        s.command("STARTTLS", 220);
        s.startTls();
        ehlo = s.command("EHLO vocaby", 250);
    }
    if (!endpoint_.user.empty()) {
        if (!s.encrypted() && !HostName::isLoopback(endpoint_.host))
            throw std::runtime_error("refusing to send SMTP credentials without TLS");
        std::string plain = std::string(1, '\0') + endpoint_.user + std::string(1, '\0') + endpoint_.password;
        s.command("AUTH PLAIN " + Crypto::base64(plain), 235);
    }
    s.command("MAIL FROM:<" + addressOf(message.from) + ">", 250);
    s.command("RCPT TO:<" + addressOf(message.to) + ">", 250);
    s.command("DATA", 354);
    s.sendRaw(message.toEml(ObjectId::generate() + "@vocaby", Clock::nowSeconds()) + ".\r\n");
    s.expect(250);
    s.command("QUIT", 221);
}

std::unique_ptr<Mailer> Mailer::create(const std::string &outboxDir, const std::string &smtpUrl) {
    auto outbox = std::make_unique<OutboxMailer>(outboxDir);
    if (smtpUrl.empty()) return outbox;
    return std::make_unique<SmtpMailer>(SmtpMailer::Endpoint::parse(smtpUrl), std::move(outbox));
}

} // namespace vocaby
