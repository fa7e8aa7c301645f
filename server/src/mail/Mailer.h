#pragma once
#include "mail/MailMessage.h"

#include <memory>

namespace vocaby {

class Mailer
{
public:
    virtual ~Mailer() = default;
    // Hands the message over; never throws for delivery problems (they are logged).
    virtual void send(const MailMessage &message) = 0;

    // The outbox folder always; SMTP in front of it when a URL is given.
    static std::unique_ptr<Mailer> create(const std::string &outboxDir, const std::string &smtpUrl);
};

} // namespace vocaby
