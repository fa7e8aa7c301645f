/*
 * Holds one SMTP connection over plain sockets and OpenSSL. The constructor resolves the host,
 * keeps the first address that accepts, and starts TLS at once for implicit TLS; otherwise
 * startTls can be called later, after a STARTTLS command. sendRaw and readLine use SSL_write and
 * SSL_read once ssl_ exists and the raw socket before that. command sends one line and calls
 * expect, which reads a reply of one or more lines and checks the code of the last one.
 */
#include "mail/SmtpSession.h"

#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <stdexcept>

namespace vocaby {

SmtpSession::SmtpSession(const std::string &host, int port, bool implicitTls) : host_(host) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        throw std::runtime_error("cannot resolve the SMTP host");
    // Tries each resolved address in turn until one connects. The 30-second receive and send
    // timeouts make a silent server fail reads and writes instead of blocking forever.
    for (addrinfo *a = found; a && fd_ < 0; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        timeval timeout{30, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) fd_ = fd;
        else ::close(fd);
    }
    freeaddrinfo(found);
    if (fd_ < 0) throw std::runtime_error("cannot connect to the SMTP server");
    if (implicitTls) startTls();
}

SmtpSession::~SmtpSession() {
    if (ssl_) {
        SSL_shutdown(ssl_);
        SSL_free(ssl_);
    }
    if (ctx_) SSL_CTX_free(ctx_);
    if (fd_ >= 0) ::close(fd_);
}

void SmtpSession::startTls() {
    ctx_ = SSL_CTX_new(TLS_client_method());
    if (!ctx_) throw std::runtime_error("TLS is not available");
    // The peer certificate is checked against the system's default authorities and, through
    // SSL_set1_host, against host_. SNI sends the same name, and TLS 1.2 is the minimum.
    SSL_CTX_set_default_verify_paths(ctx_);
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    ssl_ = SSL_new(ctx_);
    SSL_set_fd(ssl_, fd_);
    SSL_set_tlsext_host_name(ssl_, host_.c_str());
    SSL_set1_host(ssl_, host_.c_str());
    if (SSL_connect(ssl_) != 1) throw std::runtime_error("TLS handshake with the SMTP server failed");
    // Lines buffered before the handshake are dropped, so nothing read in plain text is taken as a
    // reply after the upgrade.
    buffer_.clear();
}

void SmtpSession::sendRaw(const std::string &data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE.
        int n = ssl_ ? SSL_write(ssl_, data.data() + sent, static_cast<int>(data.size() - sent))
                     : static_cast<int>(::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL));
        if (n <= 0) throw std::runtime_error("the SMTP connection was closed");
        sent += static_cast<std::size_t>(n);
    }
}

std::string SmtpSession::readLine() {
    for (;;) {
        auto end = buffer_.find("\r\n");
        if (end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 2);
            return line;
        }
        char chunk[1024];
        int n = ssl_ ? SSL_read(ssl_, chunk, sizeof chunk) : static_cast<int>(::recv(fd_, chunk, sizeof chunk, 0));
        if (n <= 0) throw std::runtime_error("the SMTP server closed the connection");
        buffer_.append(chunk, static_cast<std::size_t>(n));
        // Caps the buffer at 64 KiB so a server that never sends CRLF cannot make it grow without
        // limit.
        if (buffer_.size() > 65536) throw std::runtime_error("the SMTP reply is too long");
    }
}

std::string SmtpSession::expect(int expectedCode) {
    std::string all;
    for (;;) {
        std::string line = readLine();
        all += line + "\n";
        if (line.size() < 3) throw std::runtime_error("malformed SMTP reply");
        // Continuation lines look like "250-..." and the last one like "250 ..." or just "250".
        // Only the last line's code is compared.
        if (line.size() == 3 || line[3] == ' ') {
            if (std::stoi(line.substr(0, 3)) != expectedCode)
                throw std::runtime_error("SMTP server answered " + line.substr(0, 3));
            return all;
        }
    }
}

std::string SmtpSession::command(const std::string &line, int expectedCode) {
    sendRaw(line + "\r\n");
    return expect(expectedCode);
}

} // namespace vocaby
