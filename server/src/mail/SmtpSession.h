#pragma once
#include <string>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace vocaby {

// One SMTP conversation over TCP, optionally upgraded to TLS (certificate checked).
class SmtpSession {
public:
    SmtpSession(const std::string &host, int port, bool implicitTls);
    ~SmtpSession();
    SmtpSession(const SmtpSession &) = delete;
    SmtpSession &operator=(const SmtpSession &) = delete;

    // Sends a command line and checks the reply code; returns the reply text.
    std::string command(const std::string &line, int expectedCode);
    std::string expect(int expectedCode);
    void sendRaw(const std::string &data);
    void startTls();
    bool encrypted() const { return ssl_ != nullptr; }

private:
    std::string readLine();
    std::string host_;
    int fd_ = -1;
    SSL_CTX *ctx_ = nullptr;
    SSL *ssl_ = nullptr;
    std::string buffer_;
};

} // namespace vocaby
