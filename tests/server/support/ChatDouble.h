#pragma once
#include "util/Json.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace vocaby::test {

// A local stand-in for an OpenAI-compatible chat service on a free loopback port.
// It records every request and answers with what the test's `Answer` gives for the
// request's user input (the JSON the server sent as the user message).
class ChatDouble
{
public:
    struct Reply
    {
        int status = 200;
        std::string body; // the whole HTTP body
        int delayMs = 0;
    };
    using Answer = std::function<Reply(const Json &input)>;
    struct Request
    {
        std::string authorization;
        std::string path;
        Json body;
    };

    ChatDouble();
    ~ChatDouble();
    // The address to give as --ai-url.
    std::string url() const;
    void answer(Answer answer);
    std::vector<Request> requests() const;

    // A completion whose message is `content`.
    static Reply message(const std::string &content);
    static Reply json(const Json &content) { return message(content.dump()); }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    Answer answer_;
    std::vector<Request> requests_;
};

} // namespace vocaby::test
