#pragma once
#include "support/ApiClient.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

namespace vocaby::test {

struct TestUser
{
    std::string id;
    std::string name;
    std::string email;
    std::string password;
    std::string token; // session token from login
};

// Registers, activates through the mailed link and logs in, as a learner would.
TestUser signUp(TestServer &server, ApiClient &api, const std::string &name, const std::string &email,
                const std::string &password = "secret-pass");

// The path of a link (what follows host and port).
std::string linkPath(const std::string &link);

// A running server and a client for each backend; tests on PostgreSQL are
// skipped when VOCABY_TEST_PG_URL is not set.
class ServerTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Restarts the same data folder and database, keeping the client token.
    void restart(bool hardKill);
    std::unique_ptr<TestServer> server;
    std::unique_ptr<ApiClient> api;
    std::vector<std::string> extraArgs;
};

// A server with two signed-in learners: Alice, whose data the tests work on, and Bob,
// who must neither see nor change it.
class TwoLearnersTest : public ServerTest
{
protected:
    void SetUp() override;
    TestUser alice, bob;
};

#define VOCABY_BACKENDS(suite)                                                                                         \
    INSTANTIATE_TEST_SUITE_P(Backends, suite,                                                                          \
                             ::testing::Values(::vocaby::test::Backend::Sqlite, ::vocaby::test::Backend::Postgres),    \
                             [](const auto &info) { return ::vocaby::test::backendName(info.param); })

} // namespace vocaby::test
