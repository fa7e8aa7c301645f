#pragma once
#include "support/Content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vocaby::test {

// One server and one signed-in learner for a whole suite of ai/* tests: the
// linguistic data is loaded once, as in production.
class AssistSuite : public ::testing::Test
{
protected:
    static void startSuite(std::vector<std::string> serverArgs = {})
    {
        server = new TestServer(Backend::Sqlite, std::move(serverArgs));
        server->start();
        api = new ApiClient(server->host(), server->port());
        alice = new TestUser(signUp(*server, *api, "Alice", "alice@example.com"));
    }
    // The pointers are reset after deletion, so a later startSuite starts from null state and a
    // stray delete does nothing.
    static void stopSuite()
    {
        delete alice;
        delete api;
        delete server;
        alice = nullptr;
        api = nullptr;
        server = nullptr;
    }
    // The prompt is always sent as an empty string; the email, user_id and token come from the
    // suite's learner.
    static ApiResponse dic(const std::string &word, const std::string &from, const std::string &to)
    {
        return api->post("ai/dic", alice->token,
                         {{"word", word}, {"email", alice->email}, {"from", from}, {"to", to}, {"prompt", ""}});
    }
    static ApiResponse exportWords(const std::string &text, const std::string &from, const std::string &to)
    {
        return api->post("ai/export_words", alice->token,
                         {{"text", text}, {"user_id", alice->id}, {"from", from}, {"to", to}, {"prompt", ""}});
    }
    static inline TestServer *server = nullptr;
    static inline ApiClient *api = nullptr;
    static inline TestUser *alice = nullptr;
};

} // namespace vocaby::test
