// Registration, activation, login, password reset and change, language and device updates.
#include "support/Accounts.h"

#include <gtest/gtest.h>

using namespace vocaby::test;

// Fixture whose register and login helpers both send the client token, the one bearer those forms
// accept.
class AccountsTest : public ServerTest
{
protected:
    ApiResponse registerUser(const Json &body) { return api->post("register", server->clientToken(), body); }
    ApiResponse login(const std::string &email, const std::string &password)
    {
        return api->post("login", server->clientToken(), {{"email", email}, {"password", password}});
    }
};

TEST_P(AccountsTest, RegistrationRefusesBadFieldsWithPerFieldErrors)
{
    struct Case
    {
        Json body;
        std::string field;
        std::string error;
    };
    // Each case breaks one field: name too short, empty or missing, a malformed or empty address,
    // a password too short or 2000 characters long, and a number or boolean where text is
    // expected. The error comes back under form, keyed by the field, with success false.
    const std::vector<Case> cases = {
        {{{"name", "Al"}, {"email", "al@example.com"}, {"password", "secret1"}},
         "name",
         "Name must be at least 3 characters"},
        {{{"name", ""}, {"email", "al@example.com"}, {"password", "secret1"}}, "name", "Name is required"},
        {{{"email", "al@example.com"}, {"password", "secret1"}}, "name", "Name is required"},
        {{{"name", "Alice"}, {"email", "al@example"}, {"password", "secret1"}}, "email", "Enter a valid email"},
        {{{"name", "Alice"}, {"email", ""}, {"password", "secret1"}}, "email", "Email is required"},
        {{{"name", "Alice"}, {"email", "al@example.com"}, {"password", "12345"}},
         "password",
         "Password must be at least 6 characters"},
        {{{"name", "Alice"}, {"email", "al@example.com"}, {"password", std::string(2000, 'x')}},
         "password",
         "error.password.long"},
        {{{"name", 42}, {"email", "al@example.com"}, {"password", "secret1"}}, "name", "error.field.type"},
        {{{"name", "Alice"}, {"email", true}, {"password", "secret1"}}, "email", "error.field.type"},
    };
    for (const Case &c : cases) {
        auto r = registerUser(c.body);
        EXPECT_EQ(r.status, 400) << c.body.dump();
        EXPECT_FALSE(r.success());
        // Asserted, since the lookups below index into form.
        ASSERT_TRUE(r.body.contains("form")) << r.raw;
        EXPECT_EQ(r.body["form"][c.field]["error"], c.error) << c.body.dump();
        EXPECT_EQ(r.body["form"][c.field]["success"], false);
    }
    // No case may have registered: no mail went out and the login fails.
    EXPECT_TRUE(server->mailsTo("al@example.com").empty());
    EXPECT_EQ(login("al@example.com", "secret1").message(), "error.login");
}

TEST_P(AccountsTest, RegisterActivateLogin)
{
    // Spaces and mixed case in the address; later checks expect the account stored trimmed and in
    // lower case.
    auto reg = registerUser({{"name", "Alice"}, {"email", " Alice@Example.com "}, {"password", "secret1"}});
    ASSERT_EQ(reg.status, 200) << reg.raw;
    EXPECT_TRUE(reg.success());
    EXPECT_EQ(reg.message(), "register.success");
    EXPECT_TRUE(reg.data()["user_id"].is_string());
    EXPECT_EQ(reg.body["form"]["email"]["success"], true);
    // Exactly one mail, sent to the normalized address.
    EXPECT_EQ(server->mailsTo("alice@example.com").size(), 1u);

    // The right password before activation gives 403 error.login.active, not the 401 of a wrong
    // password.
    auto early = login("alice@example.com", "secret1");
    EXPECT_EQ(early.status, 403);
    EXPECT_EQ(early.message(), "error.login.active");

    // The same address in another case is the same account.
    auto again = registerUser({{"name", "Alice"}, {"email", "ALICE@example.com"}, {"password", "secret1"}});
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.body["form"]["email"]["error"], "error.email.taken");

    // lastLink takes the activate link from the latest mail to that address.
    std::string link = server->lastLink("alice@example.com", "activate");
    ASSERT_FALSE(link.empty());
    // rfind at position 0 tests for a prefix: the link must start with the API URL less its last
    // five characters.
    EXPECT_EQ(link.rfind(server->apiUrl().substr(0, server->apiUrl().size() - 5), 0), 0u) << link;
    auto page = api->getPage(linkPath(link));
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.contentType.find("text/html"), std::string::npos);
    // Opening the same link a second time gives 410.
    EXPECT_EQ(api->getPage(linkPath(link)).status, 410) << "an activation link works once";

    auto wrong = login("alice@example.com", "secret2");
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.message(), "error.login");

    // An upper-cased address logs into the same account.
    auto ok = login("ALICE@example.com", "secret1");
    ASSERT_EQ(ok.status, 200) << ok.raw;
    EXPECT_TRUE(ok.success());
    const Json &d = ok.data();
    EXPECT_EQ(d["user_id"], reg.data()["user_id"]);
    EXPECT_EQ(d["name"], "Alice");
    EXPECT_EQ(d["email"], "alice@example.com");
    EXPECT_EQ(d["photoUrl"], "");
    EXPECT_TRUE(d["token"].is_string());
    // A session token must be a string of at least 40 characters.
    EXPECT_GE(d["token"].get<std::string>().size(), 40u);
    EXPECT_TRUE(ok.body["form"].is_object());
}

TEST_P(AccountsTest, ResendActivationNeedsThePasswordAndSendsAFreshLink)
{
    registerUser({{"name", "Alice"}, {"email", "alice@example.com"}, {"password", "secret1"}});
    std::string first = server->lastLink("alice@example.com", "activate");
    // A wrong password gets 401 and sends no mail; the count stays at 1.
    auto refused = api->post("resend-activation", server->clientToken(),
                             {{"email", "alice@example.com"}, {"password", "nope-nope"}});
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(server->mailsTo("alice@example.com").size(), 1u);
    auto sent = api->post("resend-activation", server->clientToken(),
                          {{"email", "alice@example.com"}, {"password", "secret1"}});
    EXPECT_EQ(sent.status, 200) << sent.raw;
    EXPECT_EQ(server->mailsTo("alice@example.com").size(), 2u);
    // The new link differs from the first and is the one used to activate.
    std::string second = server->lastLink("alice@example.com", "activate");
    EXPECT_NE(first, second);
    EXPECT_EQ(api->getPage(linkPath(second)).status, 200);
    EXPECT_EQ(login("alice@example.com", "secret1").status, 200);
    // Once the account is active, a resend is refused with 409 error.activation.done.
    auto done = api->post("resend-activation", server->clientToken(),
                          {{"email", "alice@example.com"}, {"password", "secret1"}});
    EXPECT_EQ(done.status, 409);
    EXPECT_EQ(done.message(), "error.activation.done");
}

TEST_P(AccountsTest, ForgotPasswordResetsThroughThePage)
{
    TestUser u = signUp(*server, *api, "Alice", "alice@example.com", "old-password");
    // An unknown address gets 404.
    auto unknown = api->post("forgot-password", server->clientToken(), {{"email", "bob@example.com"}});
    EXPECT_EQ(unknown.status, 404);
    EXPECT_FALSE(unknown.success());

    auto r = api->post("forgot-password", server->clientToken(), {{"email", "alice@example.com"}});
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_TRUE(r.success());
    std::string link = server->lastLink("alice@example.com", "reset-password");
    ASSERT_FALSE(link.empty());
    std::string path = linkPath(link);
    auto form = api->getPage(path);
    EXPECT_EQ(form.status, 200);
    EXPECT_NE(form.raw.find("<form"), std::string::npos);
    // Everything after "token=" is taken as the token, so this relies on the token being the last
    // parameter of the link.
    std::string token = path.substr(path.find("token=") + 6);

    // The page's form is posted to /reset-password; a mismatched confirmation and a
    // three-character password are both refused with 400.
    auto mismatch =
        api->postForm("/reset-password", {{"token", token}, {"password", "new-password"}, {"confirm", "other-pass"}});
    EXPECT_EQ(mismatch.status, 400);
    auto tooShort = api->postForm("/reset-password", {{"token", token}, {"password", "abc"}, {"confirm", "abc"}});
    EXPECT_EQ(tooShort.status, 400);
    auto done =
        api->postForm("/reset-password", {{"token", token}, {"password", "new-password"}, {"confirm", "new-password"}});
    EXPECT_EQ(done.status, 200) << done.raw;
    // A used token gives 410 even with a valid new password.
    auto reuse = api->postForm("/reset-password",
                               {{"token", token}, {"password", "third-password"}, {"confirm", "third-password"}});
    EXPECT_EQ(reuse.status, 410);

    EXPECT_EQ(login("alice@example.com", "old-password").status, 401);
    EXPECT_EQ(login("alice@example.com", "new-password").status, 200);
    // Sessions opened before the reset answer 401.
    EXPECT_EQ(api->get("sets", u.token).status, 401) << "a reset ends the old sessions";
}

TEST_P(AccountsTest, ChangePasswordChecksTheCurrentOneAndSignsOutEverywhere)
{
    TestUser u = signUp(*server, *api, "Alice", "alice@example.com", "old-password");
    TestUser bob = signUp(*server, *api, "Bob Brown", "bob@example.com");
    std::string path = "change-password/" + u.id;
    // One body reused through the steps; each step changes only the field under test.
    Json body = {{"email", u.email}, {"password", "wrong-one"}, {"new_password", "new-password"}};
    auto wrong = api->post(path, u.token, body);
    EXPECT_EQ(wrong.status, 400);
    EXPECT_EQ(wrong.message(), "error.password.wrong");
    body["password"] = "old-password";
    body["new_password"] = "12345";
    // With the right current password, a five-character new one gets the per-field length error.
    EXPECT_EQ(api->post(path, u.token, body).body["form"]["new_password"]["error"],
              "Password must be at least 6 characters");
    body["new_password"] = "new-password";
    // The right body still fails with bob's token (403) and with the client token (401).
    EXPECT_EQ(api->post(path, bob.token, body).status, 403) << "another user's session";
    EXPECT_EQ(api->post(path, server->clientToken(), body).status, 401) << "the client token alone";
    auto ok = api->post(path, u.token, body);
    EXPECT_EQ(ok.status, 200) << ok.raw;
    EXPECT_TRUE(ok.success());
    // Her own token ends too, including the session that made the change.
    EXPECT_EQ(api->get("sets", u.token).status, 401);
    EXPECT_EQ(login(u.email, "old-password").status, 401);
    EXPECT_EQ(login(u.email, "new-password").status, 200);
}

TEST_P(AccountsTest, LanguageDeviceUpdateAndLogout)
{
    TestUser u = signUp(*server, *api, "Alice", "alice@example.com");
    TestUser bob = signUp(*server, *api, "Bob Brown", "bob@example.com");
    EXPECT_EQ(api->post("user/language/" + u.id, u.token, {{"language", "fa"}}).status, 200);
    EXPECT_EQ(api->post("user/language/" + u.id, bob.token, {{"language", "fa"}}).status, 403);
    // A value like "<script>" is refused with 400.
    EXPECT_EQ(api->post("user/language/" + u.id, u.token, {{"language", "<script>"}}).status, 400);
    // The saved language comes back in the next login's data.
    EXPECT_EQ(
        api->post("login", server->clientToken(), {{"email", u.email}, {"password", u.password}}).data()["language"],
        "fa");

    // Push token refresh, and the update after an e-mail login.
    auto refresh = api->post("update_user", u.token, {{"email", u.email}, {"notificationToken", "device-1"}});
    EXPECT_EQ(refresh.status, 200) << refresh.raw;
    // The reply's data is the user's id.
    EXPECT_EQ(refresh.data(), u.id);
    // The fuller update carries deviceType as a JSON text inside a string and an empty
    // notificationToken, and still succeeds.
    auto full = api->post("update_user", u.token,
                          {{"email", u.email},
                           {"notificationToken", ""},
                           {"deviceType", "{\"platform\":\"Unkown\"}"},
                           {"language", "en"}});
    EXPECT_EQ(full.status, 200) << full.raw;
    EXPECT_EQ(full.data(), u.id);
    EXPECT_EQ(api->post("update_user", bob.token, {{"email", u.email}, {"notificationToken", "x"}}).status, 403);
    EXPECT_EQ(api->post("update_user", server->clientToken(), {{"email", u.email}, {"notificationToken", "x"}}).status,
              401);

    // Logout ends only this session; bob's session still gets 200.
    EXPECT_EQ(api->post("logout", u.token, Json::object()).status, 200);
    EXPECT_EQ(api->get("sets", u.token).status, 401);
    EXPECT_EQ(api->get("sets", bob.token).status, 200);
}

TEST_P(AccountsTest, TheClientTokenReachesOnlyTheAccountForms)
{
    TestUser u = signUp(*server, *api, "Alice", "alice@example.com");
    // The data routes refuse all three bearers, the client token included.
    for (const std::string bearer : {std::string(), std::string("not-a-token"), server->clientToken()}) {
        EXPECT_EQ(api->get("sets", bearer, {{"email", u.email}}).status, 401);
        EXPECT_EQ(api->get("folders", bearer, {{"email", u.email}}).status, 401);
        EXPECT_EQ(api->post("search", bearer, {{"search", "a"}, {"email", u.email}}).status, 401);
        EXPECT_EQ(api->post("/statistics/" + u.id, bearer, {{"firebaseAuthToken", ""}}).status, 401);
    }
    // Login, register and forgot-password refuse a missing or made-up bearer; the client token
    // they take is shown by the other tests.
    for (const std::string bearer : {std::string(), std::string("not-a-token")}) {
        EXPECT_EQ(api->post("login", bearer, {{"email", u.email}, {"password", u.password}}).status, 401);
        EXPECT_EQ(
            api->post("register", bearer, {{"name", "Eve Evil"}, {"email", "e@example.com"}, {"password", "secret1"}})
                .status,
            401);
        EXPECT_EQ(api->post("forgot-password", bearer, {{"email", u.email}}).status, 401);
    }
    // The privacy page answers without any bearer.
    EXPECT_EQ(api->getPage("/privacy").status, 200);
}

TEST_P(AccountsTest, AnAccountWaitingForActivationSignsInOnceAccountsAreActiveAtOnce)
{
    registerUser({{"name", "Alice"}, {"email", "alice@example.com"}, {"password", "secret1"}});
    std::string link = server->lastLink("alice@example.com", "activate");
    EXPECT_EQ(login("alice@example.com", "secret1").message(), "error.login.active");

    // The server is restarted with the flag; the account registered before the restart is still
    // there, as the logins show.
    server->setExtraArgs({"--activate-accounts"});
    restart(false);
    EXPECT_EQ(login("alice@example.com", "wrong-one").status, 401) << "the password still counts";
    auto ok = login("alice@example.com", "secret1");
    ASSERT_EQ(ok.status, 200) << ok.raw;
    EXPECT_EQ(api->get("sets", ok.data()["token"].get<std::string>(), {{"email", "alice@example.com"}}).status, 200);
    // The mailed link was never opened, yet it answers 410 after the login.
    EXPECT_EQ(api->getPage(linkPath(link)).status, 410) << "the mailed link is spent";

    // After a restart without the flag the account stays active.
    server->setExtraArgs({});
    restart(false);
    EXPECT_EQ(login("alice@example.com", "secret1").status, 200) << "the account stays active";
}

// Instantiates this fixture's TEST_P cases.
VOCABY_BACKENDS(AccountsTest);

// A personal server started with --activate-accounts (what `make run` starts).
class ActiveAtOnceTest : public AccountsTest
{
protected:
    // extraArgs is set before the base SetUp, so the server has the flag from the first request
    // on.
    void SetUp() override
    {
        extraArgs = {"--activate-accounts"};
        AccountsTest::SetUp();
    }
};

TEST_P(ActiveAtOnceTest, RegistrationThenLoginWorksWithoutAMail)
{
    auto reg = registerUser({{"name", "Alice"}, {"email", "Alice@Example.com"}, {"password", "secret1"}});
    ASSERT_EQ(reg.status, 200) << reg.raw;
    EXPECT_TRUE(reg.success());
    // register.ready rather than register.success, with no mail sent.
    EXPECT_EQ(reg.message(), "register.ready");
    EXPECT_TRUE(reg.data()["user_id"].is_string());
    // The password is echoed back empty in the form.
    EXPECT_EQ(reg.body["form"]["password"]["value"], "");
    EXPECT_TRUE(server->mailsTo("alice@example.com").empty());

    auto ok = login("alice@example.com", "secret1");
    ASSERT_EQ(ok.status, 200) << ok.raw;
    EXPECT_EQ(ok.data()["user_id"], reg.data()["user_id"]);
    std::string token = ok.data()["token"].get<std::string>();
    EXPECT_EQ(api->get("sets", token, {{"email", "alice@example.com"}}).status, 200);

    // Everything else about accounts stays as it is.
    EXPECT_EQ(login("alice@example.com", "secret2").message(), "error.login");
    EXPECT_EQ(registerUser({{"name", "Alice"}, {"email", "alice@example.com"}, {"password", "secret1"}}).status, 409);
    EXPECT_EQ(registerUser({{"name", "Al"}, {"email", "al@example.com"}, {"password", "secret1"}}).status, 400);
    auto resend = api->post("resend-activation", server->clientToken(),
                            {{"email", "alice@example.com"}, {"password", "secret1"}});
    EXPECT_EQ(resend.status, 409);
    EXPECT_EQ(resend.message(), "error.activation.done");
    // forgot-password still works and mails a reset link.
    EXPECT_EQ(api->post("forgot-password", server->clientToken(), {{"email", "alice@example.com"}}).status, 200);
    EXPECT_FALSE(server->lastLink("alice@example.com", "reset-password").empty());
}

// Instantiates this fixture's TEST_P cases.
VOCABY_BACKENDS(ActiveAtOnceTest);
