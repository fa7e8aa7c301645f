// Two server instances on one PostgreSQL database, as behind a load balancer: they
// start together on an empty database, and a session, the guessing limits, a mailed
// link and a push message of one instance hold on the other.
#include "repository/Migrations.h"
#include "support/Accounts.h"
#include "support/PushDevice.h"

#include <gtest/gtest.h>

#include <pqxx/pqxx>

using namespace vocaby::test;

class ClusterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PgScratch::available())
            GTEST_SKIP() << "VOCABY_TEST_PG_URL is not set; the cluster needs PostgreSQL";
        // The test is the balancer: both instances trust 127.0.0.1 to name the client.
        a = std::make_unique<TestServer>(Backend::Postgres, std::vector<std::string>{"--trusted-proxy", "127.0.0.1"});
        b = TestServer::besides(*a, {"--trusted-proxy", "127.0.0.1"});
        // At one moment, on an empty database: both migrate it, one after the other.
        a->launch();
        b->launch();
        a->awaitListening();
        b->awaitListening();
        apiA = std::make_unique<ApiClient>(a->host(), a->port());
        apiB = std::make_unique<ApiClient>(b->host(), b->port());
    }
    void TearDown() override
    {
        for (TestServer *server : {b.get(), a.get()})
            if (server && server->running())
                EXPECT_EQ(server->stop(), 0) << server->log();
    }
    ApiResponse login(ApiClient &api, const std::string &email, const std::string &password)
    {
        return api.post("login", a->clientToken(), {{"email", email}, {"password", password}});
    }
    std::unique_ptr<TestServer> a, b;
    std::unique_ptr<ApiClient> apiA, apiB;
};

TEST_F(ClusterTest, InstancesStartingTogetherMigrateTheDatabaseOnce)
{
    const int latest = vocaby::Migrations::steps().back().version;
    pqxx::connection conn(a->dbUrl());
    pqxx::nontransaction tx(conn);
    pqxx::result rows = tx.exec("SELECT version, COUNT(*) FROM schema_migrations GROUP BY version ORDER BY version");
    ASSERT_EQ(static_cast<int>(rows.size()), latest);
    for (int i = 0; i < latest; ++i) {
        EXPECT_EQ(rows[i][0].as<int>(), i + 1);
        EXPECT_EQ(rows[i][1].as<int>(), 1) << "version " << i + 1;
    }
    for (TestServer *server : {a.get(), b.get()})
        EXPECT_NE(server->log().find("at schema version " + std::to_string(latest)), std::string::npos)
            << server->log();
}

TEST_F(ClusterTest, SessionsAndMailedLinksOfOneInstanceHoldOnTheOther)
{
    // Registered on A, activated through A's mail on B; the link is used up for A too.
    ASSERT_EQ(apiA->post("register", a->clientToken(),
                         {{"name", "Ann"}, {"email", "ann@example.org"}, {"password", "first-pass"}})
                  .status,
              200);
    std::string activation = linkPath(a->lastLink("ann@example.org", "activate"));
    EXPECT_EQ(apiB->getPage(activation).status, 200);
    EXPECT_EQ(apiA->getPage(activation).status, 410);

    // Signed in on B, the session works on A, and signing out on A ends it on B.
    ApiResponse session = login(*apiB, "ann@example.org", "first-pass");
    ASSERT_EQ(session.status, 200) << session.raw;
    std::string token = session.data().at("token").get<std::string>();
    ApiResponse made = apiA->post("sets", token,
                                  {{"title", "Shared"},
                                   {"description", ""},
                                   {"email", "ann@example.org"},
                                   {"is_public", "false"},
                                   {"from", "en"},
                                   {"to", "fa"}});
    ASSERT_EQ(made.status, 200) << made.raw;
    ApiResponse listed = apiB->get("sets", token, {{"email", "ann@example.org"}});
    ASSERT_EQ(listed.status, 200) << listed.raw;
    EXPECT_EQ(listed.body.at("paging").at("total"), 1);

    // A reset link mailed by B sets the password through A.
    ASSERT_EQ(apiB->post("forgot-password", a->clientToken(), {{"email", "ann@example.org"}}).status, 200);
    std::string reset = b->lastLink("ann@example.org", "reset-password");
    ASSERT_FALSE(reset.empty());
    std::string resetToken = reset.substr(reset.find("token=") + 6);
    EXPECT_EQ(apiA->postForm("/reset-password",
                             {{"token", resetToken}, {"password", "second-pass"}, {"confirm", "second-pass"}})
                  .status,
              200);
    // A reset ends every session, on both instances; the new password works on either.
    EXPECT_EQ(apiB->get("sets", token, {{"email", "ann@example.org"}}).status, 401);
    EXPECT_EQ(login(*apiA, "ann@example.org", "second-pass").status, 200);
}

TEST_F(ClusterTest, GuessingLimitsCountTheAttemptsOfBothInstances)
{
    TestUser bob = signUp(*a, *apiA, "Bob", "bob@example.org");
    // Per account: five wrong passwords in a quarter hour, three on A and two on B.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(login(i < 3 ? *apiA : *apiB, bob.email, "wrong-" + std::to_string(i)).status, 401) << i;
    for (ApiClient *api : {apiA.get(), apiB.get()})
        EXPECT_EQ(login(*api, bob.email, bob.password).status, 429);

    // Per client address, as the balancer names it: thirty dead links, half on each instance.
    const std::map<std::string, std::string> guesser = {{"X-Forwarded-For", "203.0.113.7"}};
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ((i % 2 ? apiA : apiB)->getPage("/activate?token=dead" + std::to_string(i), guesser).status, 410) << i;
    for (ApiClient *api : {apiA.get(), apiB.get()})
        EXPECT_EQ(api->getPage("/activate?token=dead", guesser).status, 429);
    // Another client behind the same balancer is not held back.
    EXPECT_EQ(apiB->getPage("/activate?token=dead", {{"X-Forwarded-For", "203.0.113.8"}}).status, 410);
}

TEST_F(ClusterTest, APushQueuedOnceReachesTheUsersDevicesOnEitherInstance)
{
    TestUser cleo = signUp(*a, *apiA, "Cleo", "cleo@example.org");
    PushDevice onA(pushPort(*apiA, *a), cleo.token), onB(pushPort(*apiB, *b), cleo.token);
    ASSERT_EQ(onA.status(), 101);
    ASSERT_EQ(onB.status(), 101);
    onA.token();
    onB.token();
    std::string out;
    ASSERT_EQ(a->runPush({"--email", "cleo@example.org", "--title", "Quiz", "--body", "at ten"}, out), 0) << out;
    EXPECT_NE(out.find("queued for 2 devices"), std::string::npos) << out;
    vocaby::Json first = onA.message(), second = onB.message();
    EXPECT_EQ(first.at("message").at("notification").at("title"), "Quiz");
    EXPECT_EQ(second.at("message").at("notification").at("title"), "Quiz");
    EXPECT_EQ(first.at("message").at("messageId"), second.at("message").at("messageId"));
}
