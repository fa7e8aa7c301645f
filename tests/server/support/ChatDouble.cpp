#include "support/ChatDouble.h"

#include <httplib.h>

#include <chrono>

namespace vocaby::test {

ChatDouble::ChatDouble()
    : server_(std::make_unique<httplib::Server>())
{
    server_->Post(".*", [this](const httplib::Request &req, httplib::Response &res) {
        Json body = Json::parse(req.body, nullptr, false);
        Json input;
        if (body.is_object() && body.contains("messages") && body["messages"].is_array() && body["messages"].size() > 1)
            input = Json::parse(body["messages"][1].value("content", std::string()), nullptr, false);
        Answer answer;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back({req.get_header_value("Authorization"), req.path, body});
            answer = answer_;
        }
        Reply reply = answer ? answer(input) : Reply{500, "{}", 0};
        if (reply.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        res.status = reply.status;
        res.set_content(reply.body, "application/json");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

ChatDouble::~ChatDouble()
{
    server_->stop();
    if (thread_.joinable())
        thread_.join();
}

std::string ChatDouble::url() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/v1";
}

void ChatDouble::answer(Answer answer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(answer);
}

std::vector<ChatDouble::Request> ChatDouble::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

ChatDouble::Reply ChatDouble::message(const std::string &content)
{
    Json body = {
        {"id", "chatcmpl-1"},
        {"object", "chat.completion"},
        {"choices",
         Json::array(
             {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", content}}}, {"finish_reason", "stop"}}})}};
    return {200, body.dump(), 0};
}

} // namespace vocaby::test
