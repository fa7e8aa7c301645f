#pragma once
#include <string>

namespace vocaby {

struct MailMessage
{
    std::string from;
    std::string to;
    std::string subject;
    std::string body; // plain text, UTF-8

    // The whole message in RFC 5322 form with CRLF line ends.
    std::string toEml(const std::string &messageId, long long dateSeconds) const;
};

} // namespace vocaby
