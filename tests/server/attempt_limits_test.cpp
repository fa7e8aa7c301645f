// Limits on guessing passwords, asking for mails and trying links.
#include "support/Accounts.h"

#include <gtest/gtest.h>

using namespace vocaby::test;

class AttemptLimitsTest : public ServerTest
{
protected:
    ApiResponse login(const std::string &email, const std::string &password)
    {
        return api->post("login", server->clientToken(), {{"email", email}, {"password", password}});
    }
};

TEST_P(AttemptLimitsTest, WrongPasswordsAreLimitedPerAccountAndARightOneClearsThem)
{
    TestUser alice = signUp(*server, *api, "Alice", "alice@example.com");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(login(alice.email, "wrong-" + std::to_string(i)).status, 401);
    // A right password clears the count: four more wrong ones are still answered.
    EXPECT_EQ(login(alice.email, alice.password).status, 200);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(login(alice.email, "wrong").status, 401) << i;
    // The sixth within the quarter hour is refused, the right password too, with when to try again.
    for (const std::string &password : {std::string("wrong"), alice.password}) {
        ApiResponse refused = login(alice.email, password);
        EXPECT_EQ(refused.status, 429) << refused.raw;
        EXPECT_EQ(refused.message(), "error.attempts");
        int seconds = refused.body.value("retry_after", 0);
        EXPECT_GT(seconds, 800);
        EXPECT_LE(seconds, 900);
        EXPECT_EQ(refused.retryAfter, std::to_string(seconds));
    }
    // The count is the account's (however the address is written), not everyone's.
    EXPECT_EQ(login(" ALICE@example.com", "wrong").status, 429);
    TestUser bob = signUp(*server, *api, "Bobby", "bob@example.com");
    EXPECT_EQ(login(bob.email, bob.password).status, 200);
    // Unknown addresses count too: guessing who has an account is limited the same way.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(login("nobody@example.com", "x-" + std::to_string(i)).status, 401);
    EXPECT_EQ(login("nobody@example.com", "x").status, 429);
}

TEST_P(AttemptLimitsTest, ManyAccountsFromOneAddressAreLimited)
{
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(login("guess" + std::to_string(i) + "@example.com", "x").status, 401) << i;
    EXPECT_EQ(login("guess99@example.com", "x").status, 429);
}

TEST_P(AttemptLimitsTest, MailsAskedForOneAddressAreLimited)
{
    TestUser carol = signUp(*server, *api, "Carol", "carol@example.com");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(api->post("forgot-password", server->clientToken(), {{"email", carol.email}}).status, 200) << i;
    ApiResponse refused = api->post("forgot-password", server->clientToken(), {{"email", carol.email}});
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.message(), "error.attempts");
    EXPECT_EQ(server->mailsTo(carol.email).size(), 4u); // the activation and three reset mails, no fourth
}

TEST_P(AttemptLimitsTest, DeadLinksTriedFromOneAddressAreLimited)
{
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(api->getPage("/activate?token=dead" + std::to_string(i)).status, 410);
    ApiResponse page = api->getPage("/reset-password?token=dead");
    EXPECT_EQ(page.status, 429);
    EXPECT_NE(page.raw.find("Try again in 15 minutes"), std::string::npos) << page.raw;
    EXPECT_EQ(page.retryAfter.empty(), false);
}

VOCABY_BACKENDS(AttemptLimitsTest);
