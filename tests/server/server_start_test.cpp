// Start-up, options, the reply envelope for unknown paths, and a clean stop.
#include "server_test_paths.h"
#include "support/Accounts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

using namespace vocaby::test;

namespace {

// Runs the server binary through the shell, with stderr merged into stdout, and returns everything
// it printed. The exit code comes back in status, or -1 if popen failed. Because the shell reads
// args, quoting such as '[::]:0' is handled by the shell.
std::string runBinary(const std::string &args, int &status)
{
    std::string out;
    FILE *p = popen((std::string(VOCABY_SERVER_BINARY) + " " + args + " 2>&1").c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p))
        out += buf;
    status = p ? WEXITSTATUS(pclose(p)) : -1;
    return out;
}

} // namespace

class StartTest : public ServerTest
{};

TEST_P(StartTest, CreatesAPrivateSixtyCharacterClientToken)
{
    std::string token = server->clientToken();
    // 60 characters from the base64 alphabet only.
    EXPECT_EQ(token.size(), 60u);
    EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    struct stat st
    {};
    ASSERT_EQ(stat((server->dataDir() + "/client-token").c_str(), &st), 0);
    // The token file must be readable and writable by its owner only (0600).
    EXPECT_EQ(st.st_mode & 0777, 0600);
    // The token survives a restart.
    restart(false);
    EXPECT_EQ(server->clientToken(), token);
}

TEST_P(StartTest, UnknownPathsAnswerTheEnvelope)
{
    // The trailing-slash paths lack their id, and "ai" and "statistics" lack the rest of their
    // path; all must answer the JSON 404 envelope.
    for (const std::string path : {"nope", "sets/delete/", "ai", "statistics", "words/delete/"}) {
        auto r = api->get(path, server->clientToken());
        EXPECT_EQ(r.status, 404) << path;
        EXPECT_EQ(r.contentType, "application/json; charset=utf-8");
        EXPECT_FALSE(r.success());
        EXPECT_EQ(r.message(), "error.notfound");
    }
}

TEST_P(StartTest, UnknownAiPathsAndMalformedIdsAreClientErrors)
{
    // Only a real outage of the assistant is a 503; a path it does not offer is
    // not found, a set id that is none is refused.
    TestUser u = signUp(*server, *api, "Alice", "alice@example.com");
    // Unknown AI paths, and known ones with a missing or extra segment, answer 404, not 503.
    for (const std::string path :
         {"ai/translate", "ai/unknown/path", "ai/content/", "ai/make_exam/", "ai/content/a/b"}) {
        auto r = api->post(path, u.token, Json::object());
        EXPECT_EQ(r.status, 404) << path;
        EXPECT_EQ(r.message(), "error.notfound") << path;
    }
    // A well-formed path with an id that is not valid answers 400 with error.id.invalid.
    for (const std::string path : {"ai/content/not-an-id", "ai/make_exam/not-an-id"}) {
        auto r = api->post(path, u.token, Json::object());
        EXPECT_EQ(r.status, 400) << path << " " << r.raw;
        EXPECT_EQ(r.message(), "error.id.invalid") << path;
    }
    // No token at all answers 401.
    EXPECT_EQ(api->post("ai/dic", "", Json::object()).status, 401);
}

TEST_P(StartTest, StopsCleanlyOnSigterm)
{
    // stop() returns 0 after the signal, and the log ends with a line containing "stopped".
    EXPECT_EQ(server->stop(), 0);
    EXPECT_NE(server->log().find("stopped"), std::string::npos);
}

TEST_P(StartTest, AccessLogHasNoSecrets)
{
    // The access log must record method, path and status for the login and list requests, but none
    // of the password, session token, client token, email or any "token=" text.
    TestUser u = signUp(*server, *api, "Alice", "alice@example.com", "very-secret-words");
    api->get("sets", u.token, {{"email", u.email}});
    server->stop();
    std::string log = server->log();
    EXPECT_NE(log.find("POST /api/login 200"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /api/sets 200"), std::string::npos) << log;
    EXPECT_EQ(log.find("very-secret-words"), std::string::npos);
    EXPECT_EQ(log.find(u.token), std::string::npos);
    EXPECT_EQ(log.find(server->clientToken()), std::string::npos);
    EXPECT_EQ(log.find("alice@example.com"), std::string::npos);
    EXPECT_EQ(log.find("token="), std::string::npos);
}

VOCABY_BACKENDS(StartTest);

TEST(StartOptions, HelpVersionAndBadOptions)
{
    int status = 0;
    std::string help = runBinary("--help", status);
    EXPECT_EQ(status, 0);
    // The help text must name every listed flag and the VOCABY_LISTEN environment variable.
    for (const char *flag : {"--listen", "--data-dir", "--db", "--client-token-file", "--mail-outbox", "--smtp",
                             "--public-url", "VOCABY_LISTEN"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    EXPECT_NE(runBinary("--version", status).find("vocaby-server"), std::string::npos);
    EXPECT_EQ(status, 0);
    // A bad listen address, an unknown option and an unknown command each exit with status 2.
    runBinary("--listen nowhere", status);
    EXPECT_EQ(status, 2);
    runBinary("--frobnicate 1", status);
    EXPECT_EQ(status, 2);
    runBinary("no-such-command", status);
    EXPECT_EQ(status, 2);
}

TEST(StartOptions, PortInUseFailsWithAMessage)
{
    TestServer first;
    first.start();
    // The second server takes the first one's port, so its start throws and its log says "cannot
    // start".
    TestServer second(Backend::Sqlite, {"--listen", "127.0.0.1:" + std::to_string(first.port())});
    EXPECT_THROW(second.start(), std::runtime_error);
    EXPECT_NE(second.log().find("cannot start"), std::string::npos) << second.log();
}

TEST(StartOptions, ActivationAtOnceIsRefusedOnAServerOthersReach)
{
    struct Case
    {
        std::string args;
        std::string named; // what the refusal points at
    };
    // Each case is refused with exit status 2 before anything listens. The output names the
    // address or public URL that others can reach, and points to the override flag. The last case
    // is refused because the override is given without --activate-accounts.
    const std::vector<Case> cases = {
        {"--listen 0.0.0.0:0 --activate-accounts", "0.0.0.0"},
        {"--listen '[::]:0' --activate-accounts", "::"},
        {"--listen 192.0.2.7:0 --activate-accounts", "192.0.2.7"},
        {"--listen 127.0.0.1:0 --public-url https://vocaby.example --activate-accounts", "https://vocaby.example"},
        {"--listen 127.0.0.1:0 --allow-unverified-accounts", "only goes with --activate-accounts"},
    };
    for (const Case &c : cases) {
        int status = 0;
        std::string out = runBinary(c.args + " --data-dir /nonexistent/vocaby-refused", status);
        EXPECT_EQ(status, 2) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.named), std::string::npos) << out;
        EXPECT_NE(out.find("--allow-unverified-accounts"), std::string::npos) << out;
        EXPECT_EQ(out.find("listening on"), std::string::npos) << out;
    }
}

TEST(StartOptions, ActivationAtOnceBeyondLoopbackNeedsTheOverride)
{
    // With the override, a server with a public URL activates accounts at once: registration
    // answers register.ready and login succeeds without a verification step.
    TestServer shared(Backend::Sqlite,
                      {"--public-url", "https://vocaby.example", "--activate-accounts", "--allow-unverified-accounts"});
    shared.start();
    ApiClient api(shared.host(), shared.port());
    auto reg = api.post("register", shared.clientToken(),
                        {{"name", "Alice"}, {"email", "alice@example.com"}, {"password", "secret1"}});
    EXPECT_EQ(reg.message(), "register.ready") << reg.raw;
    EXPECT_EQ(api.post("login", shared.clientToken(), {{"email", "alice@example.com"}, {"password", "secret1"}}).status,
              200);
    EXPECT_NE(shared.log().find("active at once"), std::string::npos) << shared.log();
}
