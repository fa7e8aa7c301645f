// Google/Apple sign-in through "update_user": accepted only with a Firebase identity
// token whose signature, issuer, audience and times check out.
#include "support/Accounts.h"
#include "support/TestKey.h"
#include "util/Crypto.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <fstream>

using namespace vocaby;
using namespace vocaby::test;

namespace {

// The same project id goes to --firebase-project and into the iss and aud claims, so goodClaims
// match the server's settings.
const char *kProject = "vocaby-test";

// Claims that pass every check: issued and authenticated 10 seconds ago and expiring in an hour.
// Tests copy them and change one field.
Json goodClaims(const std::string &email = "gina@example.com")
{
    std::int64_t now = std::time(nullptr);
    return {{"iss", std::string("https://securetoken.google.com/") + kProject},
            {"aud", kProject},
            {"auth_time", now - 10},
            {"iat", now - 10},
            {"exp", now + 3600},
            {"sub", "firebase-uid-1"},
            {"email", email},
            {"email_verified", true},
            {"name", "Gina Green"},
            {"picture", "https://example.com/gina.png"}};
}

// Every listed field starts as an empty string, and then only those the tests need are set. The
// identity token goes in firebaseAuthToken, and refreshToken holds a value later searched for in
// the log.
Json socialRecord(const std::string &identityToken)
{
    Json r = Json::object();
    for (const char *m :
         {"uid", "name", "email", "photoUrl", "phoneNumber", "tenantId", "emailVerified", "isAnonymous", "creationTime",
          "lastSignInTime", "refreshToken", "notificationToken", "deviceType", "language"})
        r[m] = "";
    r["uid"] = "firebase-uid-1";
    r["email"] = "gina@example.com";
    r["refreshToken"] = "refresh-secret";
    r["firebaseAuthToken"] = identityToken;
    r["language"] = "en";
    return r;
}

} // namespace

class SocialSignInTest : public ServerTest
{
protected:
    void SetUp() override
    {
        // The skip comes before the keys file is written, so a skipped case leaves no file.
        if (GetParam() == Backend::Postgres && !PgScratch::available())
            GTEST_SKIP() << "VOCABY_TEST_PG_URL is not set";
        // A random name keeps runs apart; the file publishes the test key under the id "key-1",
        // which the good tokens name in kid.
        keysFile = "/tmp/vocaby-jwks-" + Crypto::randomToken(8) + ".json";
        std::ofstream(keysFile) << key.jwks("key-1");
        // Set before ServerTest::SetUp, which passes extraArgs to the TestServer it starts.
        extraArgs = {"--firebase-project", kProject, "--firebase-jwks", keysFile};
        ServerTest::SetUp();
    }
    void TearDown() override
    {
        ServerTest::TearDown();
        std::remove(keysFile.c_str());
    }
    ApiResponse signIn(const std::string &token)
    {
        return api->post("update_user", server->clientToken(), socialRecord(token));
    }
    TestKey key;
    std::string keysFile;
};

TEST_P(SocialSignInTest, AVerifiedTokenSignsInAndGivesASession)
{
    // The data is a 24-character user id, and body.token is the session that the sets and
    // statistics calls must accept.
    auto r = signIn(key.sign({{"alg", "RS256"}, {"kid", "key-1"}, {"typ", "JWT"}}, goodClaims()));
    ASSERT_EQ(r.status, 200) << r.raw;
    ASSERT_TRUE(r.data().is_string());
    std::string userId = r.data().get<std::string>();
    EXPECT_EQ(userId.size(), 24u);
    ASSERT_TRUE(r.body["token"].is_string());
    std::string session = r.body["token"].get<std::string>();
    auto sets = api->get("sets", session, {{"email", "gina@example.com"}});
    EXPECT_EQ(sets.status, 200);
    EXPECT_EQ(api->post("/statistics/" + userId, session, {{"firebaseAuthToken", ""}}).status, 200);

    // A second sign-in finds the same user.
    auto again = signIn(key.sign({{"alg", "RS256"}, {"kid", "key-1"}}, goodClaims()));
    EXPECT_EQ(again.data(), userId);
    EXPECT_NE(again.body["token"], session);
    // The server is stopped before its log is searched, and the refresh token sent in the record
    // must not appear in that log.
    server->stop();
    EXPECT_EQ(server->log().find("refresh-secret"), std::string::npos);
}

TEST_P(SocialSignInTest, AnAccountWithoutAPasswordIsDeletedByItsAddress)
{
    auto r = signIn(key.sign({{"alg", "RS256"}, {"kid", "key-1"}}, goodClaims()));
    ASSERT_EQ(r.status, 200) << r.raw;
    std::string session = r.body["token"].get<std::string>();
    // The export shows an account with no password that signed in socially; deleting it needs the
    // account's own address, and afterwards its session is refused.
    Json account = api->get("account/export", session).data().at("account");
    EXPECT_EQ(account.at("password"), false);
    EXPECT_EQ(account.at("social_sign_in"), true);
    EXPECT_EQ(api->post("account/delete", session, {{"email", "someone@example.com"}}).status, 403);
    auto deleted = api->post("account/delete", session, {{"email", "gina@example.com"}});
    EXPECT_EQ(deleted.status, 200) << deleted.raw;
    EXPECT_EQ(api->get("sets", session, {{"email", "gina@example.com"}}).status, 401);
}

TEST_P(SocialSignInTest, UnverifiableTokensAreRefused)
{
    TestKey stranger;
    std::int64_t now = std::time(nullptr);
    Json header = {{"alg", "RS256"}, {"kid", "key-1"}};
    // claims is taken by value, so each case changes its own copy of goodClaims.
    auto with = [](Json claims, const char *name, Json value) {
        claims[name] = value;
        return claims;
    };
    struct Case
    {
        std::string what;
        std::string token;
    };
    std::string good = key.sign(header, goodClaims());
    std::string tampered = good;
    // Flips the low bit of the fifth character after the first dot, which lies in the payload, so
    // the signature no longer matches.
    tampered[tampered.find('.') + 5] ^= 1;
    // Each case breaks one check; 1e300 and UINT64_MAX lie outside the signed 64-bit range, and an
    // expiry given as a string must be refused rather than read as a number.
    const std::vector<Case> cases = {
        {"signed by another key", stranger.sign(header, goodClaims())},
        {"unknown key id", key.sign({{"alg", "RS256"}, {"kid", "key-2"}}, goodClaims())},
        {"no signature algorithm", key.sign({{"alg", "none"}, {"kid", "key-1"}}, goodClaims())},
        {"symmetric algorithm", key.sign({{"alg", "HS256"}, {"kid", "key-1"}}, goodClaims())},
        {"other audience", key.sign(header, with(goodClaims(), "aud", "someone-else"))},
        {"other issuer", key.sign(header, with(goodClaims(), "iss", "https://securetoken.google.com/other"))},
        {"expired", key.sign(header, with(goodClaims(), "exp", now - 3600))},
        {"expiry beyond any clock", key.sign(header, with(goodClaims(), "exp", 1e300))},
        {"expiry not a number", key.sign(header, with(goodClaims(), "exp", "4102444800"))},
        {"issued beyond any clock", key.sign(header, with(goodClaims(), "iat", 1e300))},
        {"issued after the largest time", key.sign(header, with(goodClaims(), "iat", UINT64_MAX))},
        {"issued in the future", key.sign(header, with(goodClaims(), "iat", now + 3600))},
        {"no subject", key.sign(header, with(goodClaims(), "sub", ""))},
        {"changed payload", tampered},
        {"not a token", "abc.def"},
    };
    // Each refusal must look the same: 401, "error.login" and no session token.
    for (const Case &c : cases) {
        auto r = signIn(c.token);
        EXPECT_EQ(r.status, 401) << c.what << ": " << r.raw;
        EXPECT_EQ(r.message(), "error.login") << c.what;
        EXPECT_FALSE(r.body.contains("token")) << c.what;
    }
    // None of them made an account: the first good sign-in creates it now.
    auto r = signIn(good);
    EXPECT_EQ(r.status, 200);
}

TEST_P(SocialSignInTest, TimesWithFractionsAndTheLatestExpiryAreRead)
{
    std::int64_t now = std::time(nullptr);
    Json header = {{"alg", "RS256"}, {"kid", "key-1"}};
    // A fractional expiry and INT64_MAX are both accepted, as is a fractional iat, in contrast to
    // the out-of-range values refused above.
    for (Json exp : {Json(now + 3600.5), Json(INT64_MAX)}) {
        Json claims = goodClaims();
        claims["exp"] = exp;
        claims["iat"] = now - 10.25;
        auto r = signIn(key.sign(header, claims));
        EXPECT_EQ(r.status, 200) << "exp " << exp.dump() << ": " << r.raw;
    }
}

TEST_P(SocialSignInTest, AnUnverifiedAddressDoesNotTakeOverAnEmailAccount)
{
    // An account made with a password already holds this address.
    TestUser u = signUp(*server, *api, "Gina", "gina@example.com");
    Json claims = goodClaims();
    claims["email_verified"] = false;
    auto r = signIn(key.sign({{"alg", "RS256"}, {"kid", "key-1"}}, claims));
    // An unverified provider address gets 409 and is not linked; once verified, it signs in as the
    // existing user.
    EXPECT_EQ(r.status, 409);
    claims["email_verified"] = true;
    auto linked = signIn(key.sign({{"alg", "RS256"}, {"kid", "key-1"}}, claims));
    EXPECT_EQ(linked.status, 200);
    EXPECT_EQ(linked.data(), u.id);
}

TEST_P(SocialSignInTest, TheProvidersNameIsKeptToItsFirstHundredWholeCharacters)
{
    TestUser u = signUp(*server, *api, "Gina", "gina@example.com");
    std::string longName = "G";
    // In UTF-8 each "é" is two bytes, so the name is 1 + 240 bytes long.
    for (int i = 0; i < 120; ++i)
        longName += "é";
    Json claims = goodClaims();
    claims["name"] = longName;
    ASSERT_EQ(signIn(key.sign({{"alg", "RS256"}, {"kid", "key-1"}}, claims)).status, 200);
    auto login = api->post("login", server->clientToken(), {{"email", u.email}, {"password", u.password}});
    ASSERT_EQ(login.status, 200) << login.raw;
    // 100 whole characters are "G" plus 99 "é", that is 1 + 99 * 2 = 199 bytes, so the cut falls
    // on a character boundary.
    EXPECT_EQ(login.data()["name"], longName.substr(0, 1 + 99 * 2));
}

// Runs every case on SQLite and on PostgreSQL.
VOCABY_BACKENDS(SocialSignInTest);

TEST(SocialSignInOff, WithoutKeysEveryIdentityTokenIsRefused)
{
    // A default TestServer has no --firebase-jwks, so even a correctly signed token cannot be
    // checked and gets 401.
    TestServer server;
    server.start();
    ApiClient api(server.host(), server.port());
    TestKey key;
    auto r = api.post("update_user", server.clientToken(),
                      socialRecord(key.sign({{"alg", "RS256"}, {"kid", "key-1"}}, goodClaims())));
    EXPECT_EQ(r.status, 401);
    EXPECT_EQ(r.message(), "error.login");
}
