/*
 * Exposes the account routes: registration, password sign-in, activation and reset mails, password
 * and language changes, device and social sign-in updates, and logout. Routes that run before a
 * session exists call requireClientAccess first. Sign-in and mail requests go through
 * AttemptLimiter rules built from the normalised e-mail and the client address, checked before the
 * work is done. Register and login build their reply body by hand, with a form member; the others
 * use Reply::ok.
 */
#include "http/UsersRoutes.h"

#include "http/JsonInput.h"
#include "http/Reply.h"
#include "services/AccountRules.h"
#include "services/AccountService.h"
#include "services/AttemptLimiter.h"
#include "services/ServiceError.h"

#include <httplib.h>

namespace vocaby {
namespace {

// Members of the social sign-in record that are read as texts.
const char *kRecordMembers[] = {"uid",
                                "name",
                                "email",
                                "photoUrl",
                                "phoneNumber",
                                "tenantId",
                                "emailVerified",
                                "isAnonymous",
                                "creationTime",
                                "lastSignInTime",
                                "refreshToken",
                                "firebaseAuthToken",
                                "notificationToken",
                                "deviceType",
                                "language"};

// These members are also in kRecordMembers, so update_user reads them into both the record and the
// device update.
AccountService::DeviceUpdate readDevice(JsonInput &in)
{
    AccountService::DeviceUpdate update;
    update.notificationToken = in.text("notificationToken");
    update.deviceType = in.text("deviceType");
    update.language = in.text("language");
    return update;
}

// A sign-in under the guessing limits: refused while over one; a failure on
// the e-mail address or password counts against the account and the client
// address, a right password clears the account's count.
template<class SignIn>
auto limitedSignIn(ApiContext &api, RequestContext &ctx, const std::string &email, SignIn signIn)
{
    const std::string account = AccountRules::normaliseEmail(email);
    const std::vector<AttemptLimiter::Rule> rules = AttemptLimiter::rulesFor("login", account, ctx.clientAddress());
    // Refused here, before signIn runs, while any rule is over its limit.
    api.attempts.check(rules);
    try {
        auto result = signIn();
        // An empty account has no count of its own to clear. Otherwise only the first rule's key
        // is cleared, and the other rules keep their counts.
        if (!account.empty())
            api.attempts.clear(rules.front().key);
        return result;
    } catch (const ServiceError &e) {
        // Only a 401 counts as a guess; any other service error passes through uncounted.
        if (e.status() == 401)
            api.attempts.fail(rules);
        throw;
    }
}

// A mail asked for counts against its address and the client address, refused while over a limit.
void countMailAsked(ApiContext &api, RequestContext &ctx, const std::string &email)
{
    const std::vector<AttemptLimiter::Rule> rules =
        AttemptLimiter::rulesFor("mail", AccountRules::normaliseEmail(email), ctx.clientAddress());
    api.attempts.check(rules);
    // Every request is counted right after the check, before the mail work runs, whatever the
    // service then does with it.
    api.attempts.fail(rules);
}

} // namespace

void UsersRoutes::install(Router &router)
{
    ApiContext &api = router.context();

    router.post("register", [&api](RequestContext &ctx, httplib::Response &res) {
        // Client access stands in for a session, since the learner has none yet.
        ctx.requireClientAccess();
        JsonInput in(ctx.body());
        auto name = in.text("name");
        auto email = in.text("email");
        auto password = in.text("password");
        in.finish();
        std::string id = api.accounts.registerUser(name.value_or(""), email.value_or(""), password.value_or(""));
        Json form = Json::object();
        // The form echoes name and e-mail back but always sends the password as an empty value.
        form["name"] = {{"value", name.value_or("")}, {"success", true}};
        form["email"] = {{"value", email.value_or("")}, {"success", true}};
        form["password"] = {{"value", ""}, {"success", true}};
        // "register.ready": the account is active and the learner signs in next;
        // "register.success": an activation mail is on its way.
        std::string message = api.accounts.activatesAtOnce() ? "register.ready" : "register.success";
        Json body = {{"success", true}, {"message", message}, {"data", {{"user_id", id}}}, {"form", form}};
        Reply::json(res, 200, body);
    });

    router.post("login", [&api](RequestContext &ctx, httplib::Response &res) {
        ctx.requireClientAccess();
        JsonInput in(ctx.body());
        auto email = in.text("email");
        auto password = in.text("password");
        in.finish();
        // The limiter and the login get the same e-mail text; a missing member becomes empty for
        // both.
        auto signedIn = limitedSignIn(api, ctx, email.value_or(""),
                                      [&] { return api.accounts.login(email.value_or(""), password.value_or("")); });
        Json data = Json::object();
        data["user_id"] = signedIn.user.id;
        data["name"] = signedIn.user.name;
        data["email"] = signedIn.user.email;
        data["photoUrl"] = signedIn.user.photoUrl;
        data["language"] = signedIn.user.language;
        data["token"] = signedIn.token;
        Json body = {{"success", true}, {"message", "login.success"}, {"data", data}, {"form", Json::object()}};
        Reply::json(res, 200, body);
    });

    router.post("resend-activation", [&api](RequestContext &ctx, httplib::Response &res) {
        ctx.requireClientAccess();
        JsonInput in(ctx.body());
        auto email = in.text("email");
        auto password = in.text("password");
        in.finish();
        // Counted before resendActivation checks the password, so a request counts even when it is
        // refused.
        countMailAsked(api, ctx, email.value_or(""));
        api.accounts.resendActivation(email.value_or(""), password.value_or(""));
        Reply::ok(res, nullptr, "activation.sent");
    });

    router.post("forgot-password", [&api](RequestContext &ctx, httplib::Response &res) {
        ctx.requireClientAccess();
        JsonInput in(ctx.body());
        auto email = in.text("email");
        in.finish();
        countMailAsked(api, ctx, email.value_or(""));
        api.accounts.forgotPassword(email.value_or(""));
        Reply::ok(res, nullptr, "reset.sent");
    });

    router.post("change-password/([^/]+)", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        std::string userId = ctx.idParam(1);
        JsonInput in(ctx.body());
        // email must be present, while missing passwords become empty texts and are left to
        // changePassword.
        auto email = in.requiredText("email");
        auto current = in.text("password");
        auto replacement = in.text("new_password");
        in.finish();
        api.accounts.changePassword(caller, userId, email, current.value_or(""), replacement.value_or(""));
        Reply::ok(res, nullptr, "password.changed");
    });

    router.post("user/language/([^/]+)", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        std::string userId = ctx.idParam(1);
        JsonInput in(ctx.body());
        auto language = in.requiredText("language");
        in.finish();
        api.accounts.setLanguage(caller, userId, language);
        Reply::ok(res, nullptr, "language.changed");
    });

    // No session is required up front. A non-empty firebaseAuthToken signs the user in with it;
    // any other request needs a session.
    router.post("update_user", [&api](RequestContext &ctx, httplib::Response &res) {
        JsonInput in(ctx.body());
        std::map<std::string, std::string> record;
        for (const char *member : kRecordMembers)
            if (auto value = in.text(member))
                record[member] = *value;
        auto device = readDevice(in);
        in.finish();
        auto identity = record.find("firebaseAuthToken");
        // An empty token is treated as absent and falls through to the session path.
        if (identity != record.end() && !identity->second.empty()) {
            // Social sign-in: the identity token is the credential, checked before anything is stored.
            auto signedIn = api.accounts.socialSignIn(identity->second, record, device);
            Json body = {
                {"success", true}, {"message", "user.updated"}, {"data", signedIn.user.id}, {"token", signedIn.token}};
            Reply::json(res, 200, body);
            return;
        }
        Caller caller = ctx.requireSession();
        auto email = record.find("email");
        // Without an email member, the caller's own address is used.
        std::string id =
            api.accounts.updateDevice(caller, email == record.end() ? caller.email : email->second, device);
        Reply::ok(res, id, "user.updated");
    });

    router.post("logout", [&api](RequestContext &ctx, httplib::Response &res) {
        ctx.requireSession();
        // The bearer token of this request is the one handed to logout.
        api.accounts.logout(ctx.bearer());
        Reply::ok(res, nullptr, "logout.success");
    });
}

} // namespace vocaby
