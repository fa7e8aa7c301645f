/*
 * Runs the whole server in this process and drives it over loopback HTTP. The constructor parses a
 * fixed command line, starts the server on a port it picks, serves it on a detached thread, then
 * enrols a learner whose user, set, word and folder ids fill {user}, {set}, {word} and {folder} in
 * fuzzed paths and queries. post and get both go through ask, which expands those names and sends
 * with the session or the client token; on a 401 it signs in again, or enrols again, and resends
 * once. call serves enrol and signIn and throws on any answer that is not a 200 JSON object
 * holding "data".
 */
#include "server/FuzzServer.h"

#include "app/ServerApp.h"
#include "config/ClientToken.h"
#include "config/Options.h"

#include <httplib.h>

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace vocaby::fuzz {
namespace {

const char *kEmail = "fuzz@example.com";
const char *kPassword = "fuzz-pass-1";

void replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    // The search resumes after the inserted text, so a replacement that itself contains `from` is
    // not matched again: replacing "{set}" with "a{set}" stops after one pass.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

FuzzServer &FuzzServer::instance()
{
    // Never destroyed: its threads serve until the process exits.
    static FuzzServer *server = new FuzzServer();
    return *server;
}

FuzzServer::FuzzServer()
{
    std::string keys = dir_.write("jwks.json", key_.jwks("fuzz-key"));
    Options options;
    // Port 0 leaves the choice of a free port to the system; start() gives back the port the
    // client then connects to.
    auto error = Options::parse({"--listen", "127.0.0.1:0", "--data-dir", dir_.path() + "/data", "--threads", "2",
                                 "--no-access-log", "--activate-accounts", "--firebase-project", "vocaby-fuzz",
                                 "--firebase-jwks", keys},
                                {}, options);
    if (error)
        throw std::runtime_error(*error);
    app_ = std::make_unique<ServerApp>(options);
    int port = app_->start();
    // start() must come first so the port is known before run() takes over the thread; the thread
    // is detached because the server is never destroyed.
    serving_ = std::thread([this] { app_->run(); });
    serving_.detach();
    // Reads the token from the file the options name, the one the server was given, so requests
    // made before sign-in carry a token the server knows.
    clientToken_ = ClientToken::loadOrCreate(options.clientTokenFile);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port);
    client_->set_keep_alive(true);
    client_->set_tcp_nodelay(true); // a body sent after its head does not wait for a delayed ACK
    client_->set_read_timeout(120, 0);
    client_->set_url_encode(false); // query strings come encoded by get()

    enrol();
}

void FuzzServer::enrol()
{
    call("register", {{"name", "Fuzz Learner"}, {"email", kEmail}, {"password", kPassword}}, clientToken_);
    signIn();
    Json set = call("sets",
                    {{"title", "Animals"},
                     {"description", "Animal words"},
                     {"email", kEmail},
                     {"is_public", "true"},
                     {"from", "en"},
                     {"to", "fa"}},
                    session_);
    // The ids come from the "data" objects the server sent back, so expand() names the learner's
    // own records.
    setId_ = set["_id"].get<std::string>();
    Json word = call("words", {{"word", "cat"}, {"meaning", "gorbe"}, {"set_id", setId_}, {"from", "en"}, {"to", "fa"}},
                     session_);
    wordId_ = word["_id"].get<std::string>();
    Json folder = call("folders", {{"title", "Nature"}, {"email", kEmail}, {"sets", Json::array({setId_})}}, session_);
    folderId_ = folder["_id"].get<std::string>();
}

std::string FuzzServer::identityToken(const std::string &claims) const
{
    return key_.signParts(R"({"alg":"RS256","kid":"fuzz-key","typ":"JWT"})", claims);
}

void FuzzServer::signIn()
{
    Json login = call("login", {{"email", kEmail}, {"password", kPassword}}, clientToken_);
    userId_ = login["user_id"].get<std::string>();
    session_ = login["token"].get<std::string>();
}

Json FuzzServer::call(const std::string &path, const Json &body, const std::string &bearer)
{
    Answer answer = send({false, "/api/" + path, body.dump(), "application/json"}, bearer);
    Json reply = Json::parse(answer.body, nullptr, false);
    // A reply that fails to parse is discarded, not thrown (allow_exceptions is false), so a
    // non-JSON body lands here as a refusal.
    if (answer.status != 200 || !reply.is_object() || !reply.contains("data"))
        throw std::runtime_error("the fuzz server refused " + path + ": " + std::to_string(answer.status) + " "
                                 + answer.body);
    return reply["data"];
}

std::string FuzzServer::expand(const std::string &path) const
{
    std::string out = path;
    replaceAll(out, "{user}", userId_);
    replaceAll(out, "{set}", setId_);
    replaceAll(out, "{word}", wordId_);
    replaceAll(out, "{folder}", folderId_);
    return out;
}

FuzzServer::Answer FuzzServer::send(const Request &request, const std::string &bearer)
{
    httplib::Headers headers = {{"Authorization", "Bearer " + bearer}};
    auto res = request.get ? client_->Get(request.path.c_str(), headers)
                           : client_->Post(request.path.c_str(), headers, request.body, request.contentType.c_str());
    // With no response at all (connection lost or timed out), the default Answer gives status 0.
    if (!res)
        return {};
    return {res->status, res->body};
}

FuzzServer::Answer FuzzServer::ask(Request request, bool signedIn)
{
    request.path = expand(request.path);
    Answer answer = send(request, signedIn ? session_ : clientToken_);
    // Only a single retry: a second 401 is handed back to the caller as it came.
    if (signedIn && answer.status == 401) {
        try {
            signIn();
        } catch (const std::exception &) {
            try {
                enrol(); // the account was deleted
            } catch (const std::exception &) {
                return answer; // sign-in refused for now (its guessing limit): the next input tries again
            }
        }
        answer = send(request, session_);
    }
    return answer;
}

FuzzServer::Answer FuzzServer::post(const std::string &path, const std::string &body, const std::string &contentType,
                                    bool signedIn)
{
    return ask({false, path, body, contentType}, signedIn);
}

FuzzServer::Answer FuzzServer::get(const std::string &path, const std::string &query, bool signedIn)
{
    static const char *hex = "0123456789ABCDEF";
    std::string target = path + "?";
    for (unsigned char c : expand(query)) {
        // The c != 0 test is needed because strchr also finds the terminating NUL, so a zero byte
        // would otherwise go through unencoded.
        if (std::isalnum(c) || (c != 0 && std::strchr("&=-._~", c))) {
            target += static_cast<char>(c);
        } else {
            target += '%';
            // Each other byte becomes two uppercase hex digits: a space (0x20) gives 2 and 0, so
            // "%20".
            target += hex[c >> 4];
            target += hex[c & 15];
        }
    }
    return ask({true, target, "", ""}, signedIn);
}

} // namespace vocaby::fuzz
