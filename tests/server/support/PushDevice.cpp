#include "support/PushDevice.h"

#include "push/WebSocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vocaby::test {

using vocaby::WebSocket;

PushDevice::PushDevice(int port, const std::string &bearer, const std::string &previousToken)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    if (::connect(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
        return;
    std::string request = "GET /push HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
    if (!bearer.empty())
        request += "Authorization: Bearer " + bearer + "\r\n";
    if (!previousToken.empty())
        request += "Vocaby-Device: " + previousToken + "\r\n";
    sendAll(request + "\r\n");
    while (buffer_.find("\r\n\r\n") == std::string::npos && fill()) {}
    auto end = buffer_.find("\r\n\r\n");
    status_ = buffer_.size() > 12 ? std::stoi(buffer_.substr(9, 3)) : 0;
    buffer_.erase(0, end == std::string::npos ? buffer_.size() : end + 4);
}

PushDevice::~PushDevice()
{
    close();
}

void PushDevice::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

Json PushDevice::next()
{
    for (;;) {
        WebSocket::Frame frame;
        std::size_t used = 0;
        auto parsed = WebSocket::parseFrame(buffer_, false, 1 << 20, frame, used);
        if (parsed == WebSocket::Parse::Done) {
            buffer_.erase(0, used);
            if (frame.opcode == WebSocket::Opcode::Ping)
                sendAll(WebSocket::encodeFrame(WebSocket::Opcode::Pong, frame.payload, 0x01020304u));
            else if (frame.opcode == WebSocket::Opcode::Text)
                return Json::parse(frame.payload);
            else if (frame.opcode == WebSocket::Opcode::Close)
                return nullptr;
            continue;
        }
        if (parsed != WebSocket::Parse::Incomplete || !fill())
            return nullptr;
    }
}

std::string PushDevice::token()
{
    auto frame = next();
    EXPECT_EQ(frame.value("type", ""), "token") << frame.dump();
    return frame.value("token", "");
}

Json PushDevice::message()
{
    auto frame = next();
    EXPECT_EQ(frame.value("type", ""), "message") << frame.dump();
    return frame;
}

void PushDevice::ack(const Json &frame)
{
    Json ack = {{"type", "ack"}, {"id", frame.at("id")}};
    sendAll(WebSocket::encodeFrame(WebSocket::Opcode::Text, ack.dump(), 0xA1B2C3D4u));
}

void PushDevice::sendAll(const std::string &data)
{
    if (fd_ < 0)
        return;
    [[maybe_unused]] ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
}

bool PushDevice::fill()
{
    // A generous bound so a broken server fails the test instead of hanging it.
    pollfd p{fd_, POLLIN, 0};
    if (fd_ < 0 || ::poll(&p, 1, 20000) <= 0)
        return false;
    char buf[4096];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0)
        return false;
    buffer_.append(buf, static_cast<std::size_t>(n));
    return true;
}

int pushPort(ApiClient &api, const TestServer &server)
{
    auto reply = api.get("push", server.clientToken());
    std::string url = reply.data().at("url").get<std::string>();
    EXPECT_EQ(url.rfind("ws://127.0.0.1:", 0), 0u) << url;
    EXPECT_EQ(url.substr(url.size() - 5), "/push");
    return std::stoi(url.substr(url.rfind(':') + 1));
}

} // namespace vocaby::test
