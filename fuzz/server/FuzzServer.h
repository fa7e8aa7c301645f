#pragma once
#include "support/ScratchDir.h"
#include "support/TestKey.h"
#include "util/Json.h"

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Client;
}

namespace vocaby {
class ServerApp;
}

namespace vocaby::fuzz {

// The whole vocaby-server (router, handlers, services, SQLite) running in the
// fuzzer's own process on a free loopback port, so its code is instrumented and
// checked like the fuzzer's. A learner is signed in and owns a set (public), a
// word in it and a folder holding it (made again should a fuzzed request delete
// the account); social sign-in trusts a key made at start (project
// "vocaby-fuzz", key id "fuzz-key").
class FuzzServer
{
public:
    // Started at the first call; lives until the process ends.
    static FuzzServer &instance();

    struct Answer
    {
        int status = 0; // 0: no answer at all
        std::string body;
    };
    // POSTs `body` of `contentType` to `path`, which may name {user}, {set}, {word}
    // and {folder}; signed in as the learner, or with the client token. A request
    // that finds the session gone signs in again and is sent once more.
    Answer post(const std::string &path, const std::string &body, const std::string &contentType, bool signedIn);
    // GETs `path` with `query`, which may name the same ids; any bytes: each but
    // letters, digits, '&', '=' and "-._~" goes percent-encoded, so the server's
    // handlers read the bytes themselves.
    Answer get(const std::string &path, const std::string &query, bool signedIn);

    // An identity token of `claims` (any bytes) signed with the key the server trusts.
    std::string identityToken(const std::string &claims) const;

private:
    FuzzServer();
    std::string expand(const std::string &path) const;
    struct Request
    {
        bool get = false;
        std::string path, body, contentType;
    };
    Answer ask(Request request, bool signedIn);
    Answer send(const Request &request, const std::string &bearer);
    Json call(const std::string &path, const Json &body, const std::string &bearer);
    void enrol(); // registers the learner, signs in and makes the set, word and folder
    void signIn();

    ScratchDir dir_{"server"};
    test::TestKey key_;
    std::unique_ptr<ServerApp> app_;
    std::thread serving_;
    std::unique_ptr<httplib::Client> client_;
    std::string clientToken_;
    std::string session_;
    std::string userId_, setId_, wordId_, folderId_;
};

} // namespace vocaby::fuzz
