#pragma once
#include "support/ApiClient.h"
#include "support/TestServer.h"

#include <string>

namespace vocaby::test {

// A device's end of the push socket: a blocking client that masks its frames.
class PushDevice
{
public:
    PushDevice(int port, const std::string &bearer, const std::string &previousToken = "");
    ~PushDevice();
    PushDevice(const PushDevice &) = delete;
    PushDevice &operator=(const PushDevice &) = delete;
    void close();
    // The handshake's HTTP status (101 when the socket is open).
    int status() const { return status_; }

    // The next text frame as JSON, answering pings; null when the socket ends.
    Json next();
    // The next frame, which must be a token (empty when it is not).
    std::string token();
    // The next frame, which must be a message.
    Json message();
    void ack(const Json &frame);

private:
    void sendAll(const std::string &data);
    bool fill();
    int fd_ = -1;
    int status_ = 0;
    std::string buffer_;
};

// The port of the server's push channel, from GET push.
int pushPort(ApiClient &api, const TestServer &server);

} // namespace vocaby::test
