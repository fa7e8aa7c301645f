#include "http/PagesRoutes.h"

#include "http/HtmlPage.h"
#include "http/Reply.h"
#include "services/AccountService.h"
#include "services/AttemptLimiter.h"
#include "services/ServiceError.h"
#include "util/Text.h"

#include <httplib.h>

namespace vocaby {
namespace {

std::string resetForm(const std::string &token, const std::string &problem)
{
    std::string html;
    if (!problem.empty())
        html += "<p><strong>" + Text::htmlEscape(problem) + "</strong></p>";
    html += "<form method=\"post\" action=\"/reset-password\">"
            "<input type=\"hidden\" name=\"token\" value=\""
        + Text::htmlEscape(token)
        + "\">"
          "<label for=\"password\">New password</label>"
          "<input id=\"password\" name=\"password\" type=\"password\" minlength=\"6\" required "
          "autocomplete=\"new-password\">"
          "<label for=\"confirm\">Repeat the new password</label>"
          "<input id=\"confirm\" name=\"confirm\" type=\"password\" minlength=\"6\" required "
          "autocomplete=\"new-password\">"
          "<button type=\"submit\">Save the new password</button></form>";
    return html;
}

const char *kExpired = "<p>This link has expired or was already used. Ask for a new one in the Vocaby app.</p>";

std::string param(RequestContext &ctx, const char *name)
{
    return ctx.request().has_param(name) ? ctx.request().get_param_value(name) : std::string();
}

std::vector<AttemptLimiter::Rule> linkRules(RequestContext &ctx)
{
    return AttemptLimiter::rulesFor("link", "", ctx.clientAddress());
}

// Dead links tried from one address count against it; over the limit the page
// says when to try again.
bool linkRefused(ApiContext &api, RequestContext &ctx, httplib::Response &res)
{
    try {
        api.attempts.check(linkRules(ctx));
        return false;
    } catch (const ServiceError &e) {
        const std::int64_t minutes = (e.retryAfter() + 59) / 60;
        Reply::html(res, 429,
                    HtmlPage::render("Too many attempts",
                                     "<p>Too many links were tried from here. Try again in " + std::to_string(minutes)
                                         + (minutes == 1 ? " minute" : " minutes") + ".</p>"));
        Reply::retryAfter(res, e.retryAfter());
        return true;
    }
}

void expired(ApiContext &api, RequestContext &ctx, httplib::Response &res, const char *title)
{
    api.attempts.fail(linkRules(ctx));
    Reply::html(res, 410, HtmlPage::render(title, kExpired));
}

} // namespace

void PagesRoutes::install(Router &router)
{
    ApiContext &api = router.context();

    router.rawGet("/activate", [&api](RequestContext &ctx, httplib::Response &res) {
        if (linkRefused(api, ctx, res))
            return;
        if (api.accounts.activate(param(ctx, "token"))) {
            Reply::html(res, 200,
                        HtmlPage::render("Account activated",
                                         "<p>Your Vocaby account is active. You can sign in in the app "
                                         "now.</p>"));
        } else {
            expired(api, ctx, res, "Activation failed");
        }
    });

    router.rawGet("/reset-password", [&api](RequestContext &ctx, httplib::Response &res) {
        if (linkRefused(api, ctx, res))
            return;
        std::string token = param(ctx, "token");
        if (!api.accounts.resetTokenIsLive(token))
            return expired(api, ctx, res, "Password reset");
        Reply::html(res, 200, HtmlPage::render("Choose a new password", resetForm(token, "")));
    });

    router.rawPost("/reset-password", [&api](RequestContext &ctx, httplib::Response &res) {
        if (linkRefused(api, ctx, res))
            return;
        std::string token = param(ctx, "token");
        std::string password = param(ctx, "password");
        std::string confirm = param(ctx, "confirm");
        if (!api.accounts.resetTokenIsLive(token))
            return expired(api, ctx, res, "Password reset");
        if (password != confirm) {
            Reply::html(res, 400,
                        HtmlPage::render("Choose a new password", resetForm(token, "The two passwords differ.")));
            return;
        }
        try {
            api.accounts.resetPassword(token, password);
        } catch (const ServiceError &e) {
            if (e.status() == 410) {
                expired(api, ctx, res, "Password reset");
            } else {
                Reply::html(res, 400,
                            HtmlPage::render("Choose a new password",
                                             resetForm(token, "The password needs 6 to 1024 characters.")));
            }
            return;
        }
        Reply::html(res, 200,
                    HtmlPage::render("Password changed",
                                     "<p>Your new password is saved. Sign in with it in the Vocaby "
                                     "app.</p>"));
    });

    router.rawGet("/privacy", [](RequestContext &, httplib::Response &res) {
        Reply::html(
            res, 200,
            HtmlPage::render(
                "Privacy",
                "<p>This Vocaby server keeps what you give it to run your account and your learning, and nothing "
                "more:</p><ul>"
                "<li>your name, e-mail address, interface language and, for Google or Apple sign-in, the account "
                "identifier and picture address that sign-in provides;</li>"
                "<li>your password only as an argon2id hash, never in clear;</li>"
                "<li>your word sets, folders, words and flashcard answers;</li>"
                "<li>the push token and device description your app sends, to deliver notifications.</li></ul>"
                "<p>Public sets show their title, description, languages and words to every signed-in user, but "
                "not your e-mail address. Your other data is shown only to you. Sign-in sessions end after 180 "
                "days without use or when you change your password.</p>"
                "<p class=\"note\">Nothing is sold or shared. The person who runs this server can delete your "
                "account and data on request.</p>"));
    });
}

} // namespace vocaby
