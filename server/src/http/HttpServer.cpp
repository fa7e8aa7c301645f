#include "http/HttpServer.h"

#include "http/AccountRoutes.h"
#include "http/AiRoutes.h"
#include "http/ErrorHandler.h"
#include "http/ExamRoutes.h"
#include "http/FlashcardsRoutes.h"
#include "http/FoldersRoutes.h"
#include "http/ImagesRoutes.h"
#include "http/PagesRoutes.h"
#include "http/PicturesRoutes.h"
#include "http/PushRoutes.h"
#include "http/ReviewRoutes.h"
#include "http/Router.h"
#include "http/SearchRoutes.h"
#include "http/SetsRoutes.h"
#include "http/StatisticsRoutes.h"
#include "http/UsersRoutes.h"
#include "http/WordsRoutes.h"
#include "util/Log.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace vocaby {
namespace {

thread_local std::chrono::steady_clock::time_point requestStart;

// The path only: queries can hold e-mail addresses and link tokens.
std::string loggablePath(const std::string &path)
{
    std::string out;
    for (char c : path.substr(0, 200))
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    return out;
}

} // namespace

HttpServer::HttpServer(ApiContext &context, Settings settings)
    : server_(std::make_unique<httplib::Server>())
{
    std::size_t threads = settings.threads ? settings.threads : 1;
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_->set_payload_max_length(settings.payloadMax);
    server_->set_tcp_nodelay(true); // small replies go out at once, not after a delayed ACK
    // Only SO_REUSEADDR: with httplib's default SO_REUSEPORT a second server could
    // silently share the port instead of failing.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void *>(&yes), sizeof yes);
    });
    server_->set_keep_alive_max_count(10000);
    server_->set_keep_alive_timeout(5);
    server_->set_read_timeout(20, 0);
    server_->set_write_timeout(20, 0);
    server_->set_default_headers({{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}});
    ErrorHandler::install(*server_);

    server_->set_pre_routing_handler([](const httplib::Request &, httplib::Response &) {
        requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    if (settings.accessLog) {
        server_->set_logger([](const httplib::Request &req, const httplib::Response &res) {
            auto elapsed = std::chrono::steady_clock::now() - requestStart;
            double ms = std::chrono::duration<double, std::milli>(elapsed).count();
            char timing[32];
            std::snprintf(timing, sizeof timing, "%.1fms", ms);
            Log::info("vocaby.http",
                      req.method + " " + loggablePath(req.path) + " " + std::to_string(res.status) + " " + timing);
        });
    }

    Router router(*server_, context);
    UsersRoutes().install(router);
    AccountRoutes().install(router);
    SetsRoutes().install(router);
    FoldersRoutes().install(router);
    WordsRoutes().install(router);
    SearchRoutes().install(router);
    FlashcardsRoutes().install(router);
    ReviewRoutes().install(router);
    StatisticsRoutes().install(router);
    ExamRoutes().install(router); // before the ai/* catch-all, which matches later
    AiRoutes().install(router);
    PagesRoutes().install(router);
    ImagesRoutes().install(router);
    PicturesRoutes().install(router);
    PushRoutes(settings.pushUrl).install(router);
}

HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string &host, int port)
{
    if (port == 0)
        return server_->bind_to_any_port(host);
    return server_->bind_to_port(host.c_str(), port) ? port : -1;
}

bool HttpServer::run()
{
    bool ok = stopRequested_ ? true : server_->listen_after_bind();
    runEnded_ = true;
    return ok;
}

void HttpServer::stop()
{
    // A stop may come before run() has started accepting; httplib ignores a stop
    // then, so wait until it runs (or has ended) and stop it for real.
    stopRequested_ = true;
    while (!runEnded_ && !server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_->stop();
}

} // namespace vocaby
