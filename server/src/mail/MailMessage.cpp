/*
 * Turns a MailMessage into the text of an .eml file. Header values lose any CR or LF, a subject
 * with non-ASCII bytes becomes one RFC 2047 base64 word, and the body is written line by line with
 * CRLF ends after the blank line that ends the headers.
 */
#include "mail/MailMessage.h"

#include "util/Clock.h"
#include "util/Crypto.h"

namespace vocaby {
namespace {

// Header values must not carry line breaks (no header injection).
std::string headerValue(const std::string &text)
{
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

// A subject of plain ASCII passes as it is. Any byte of 0x80 or more turns the whole subject into
// one "=?UTF-8?B?...?=" word.
std::string encodedSubject(const std::string &subject)
{
    bool ascii = true;
    for (unsigned char c : subject)
        ascii = ascii && c < 0x80;
    if (ascii)
        return headerValue(subject);
    return "=?UTF-8?B?" + Crypto::base64(headerValue(subject)) + "?=";
}

} // namespace

std::string MailMessage::toEml(const std::string &messageId, long long dateSeconds) const
{
    std::string eml;
    eml += "From: " + headerValue(from) + "\r\n";
    eml += "To: " + headerValue(to) + "\r\n";
    eml += "Subject: " + encodedSubject(subject) + "\r\n";
    eml += "Date: " + Clock::mailDate(dateSeconds) + "\r\n";
    eml += "Message-ID: <" + messageId + ">\r\n";
    eml += "MIME-Version: 1.0\r\n";
    eml += "Content-Type: text/plain; charset=utf-8\r\n";
    eml += "Content-Transfer-Encoding: 8bit\r\n\r\n";
    // Splits the body on "\n" and drops a "\r" before it, so "a\nb" and "a\r\nb" both become
    // "a\r\nb\r\n". Because of `<=`, a body ending in "\n" also gets a final empty line: "a\n"
    // gives "a\r\n\r\n".
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('\n', start);
        std::string line = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        eml += line + "\r\n";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return eml;
}

} // namespace vocaby
