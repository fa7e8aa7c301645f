#pragma once
#include "http/ApiContext.h"

#include <atomic>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace vocaby {

// The HTTP front: httplib with a thread pool, the route groups, the error
// handler and one access-log line per request.
class HttpServer
{
public:
    struct Settings
    {
        std::size_t threads = 32;
        std::size_t payloadMax = 1 << 20; // bytes of a request body
        bool accessLog = true;
        std::string pushUrl; // the push channel's WebSocket, told to devices
    };
    HttpServer(ApiContext &context, Settings settings);
    ~HttpServer();
    // Binds the address; port 0 takes a free port. Returns the bound port.
    int bind(const std::string &host, int port);
    // Serves until stop(); returns false when serving failed.
    bool run();
    void stop();

private:
    std::unique_ptr<httplib::Server> server_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> runEnded_{false};
};

} // namespace vocaby
