#pragma once
#include "mail/Mailer.h"

#include <string>

namespace vocaby {

// Writes every message as an .eml file (mode 0600) into a folder, atomically.
class OutboxMailer : public Mailer
{
public:
    explicit OutboxMailer(std::string directory);
    void send(const MailMessage &message) override;
    // Returns the written file's path.
    std::string write(const MailMessage &message);

private:
    std::string directory_;
};

} // namespace vocaby
