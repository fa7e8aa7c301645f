/*
 * Shared setup for the server tests. signUp takes one learner through the API from registration to
 * login, and ServerTest starts a TestServer for the test's backend with a client for it, then
 * stops it afterwards. TwoLearnersTest builds on ServerTest and signs up two users once the server
 * runs.
 */
#include "support/Accounts.h"

namespace vocaby::test {

std::string linkPath(const std::string &link)
{
    auto scheme = link.find("://");
    auto slash = link.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? "/" : link.substr(slash);
}

TestUser signUp(TestServer &server, ApiClient &api, const std::string &name, const std::string &email,
                const std::string &password)
{
    // id and token stay empty unless login returns 200; the EXPECTs let the test go on, and its
    // later checks report what went wrong.
    TestUser user{"", name, email, password, ""};
    auto reg = api.post("register", server.clientToken(), {{"name", name}, {"email", email}, {"password", password}});
    EXPECT_EQ(reg.status, 200) << reg.raw;
    // The activation link comes from the mail the server kept for this address, and its path is
    // then opened on the same server.
    std::string link = server.lastLink(email, "activate");
    EXPECT_FALSE(link.empty()) << "no activation mail for " << email;
    auto page = api.getPage(linkPath(link));
    EXPECT_EQ(page.status, 200) << page.raw;
    auto login = api.post("login", server.clientToken(), {{"email", email}, {"password", password}});
    EXPECT_EQ(login.status, 200) << login.raw;
    if (login.status == 200) {
        user.id = login.data().at("user_id").get<std::string>();
        user.token = login.data().at("token").get<std::string>();
    }
    return user;
}

void ServerTest::SetUp()
{
    if (GetParam() == Backend::Postgres && !PgScratch::available())
        GTEST_SKIP() << "VOCABY_TEST_PG_URL is not set; PostgreSQL cases are skipped";
    server = std::make_unique<TestServer>(GetParam(), extraArgs);
    server->start();
    api = std::make_unique<ApiClient>(server->host(), server->port());
}

void ServerTest::TearDown()
{
    // server is null when SetUp skipped, and a test may have stopped it already, so stop runs only
    // on a live server.
    if (server && server->running()) {
        int status = server->stop();
        EXPECT_EQ(status, 0) << "the server did not stop cleanly\n" << server->log();
    }
}

void ServerTest::restart(bool hardKill)
{
    if (hardKill)
        server->kill9();
    else
        server->stop();
    server->start();
    // A new client is made because the old one's kept-alive connection belonged to the stopped
    // process.
    api = std::make_unique<ApiClient>(server->host(), server->port());
}

void TwoLearnersTest::SetUp()
{
    ServerTest::SetUp();
    // Returns on a skipped PostgreSQL case so no sign-up runs against a server that was never
    // started.
    if (IsSkipped())
        return;
    alice = signUp(*server, *api, "Alice", "alice@example.com");
    bob = signUp(*server, *api, "Bob Brown", "bob@example.com");
}

} // namespace vocaby::test
