#pragma once
#include "mail/Mailer.h"
#include "records/User.h"
#include "repository/Database.h"
#include "services/Caller.h"
#include "services/IdentityTokenVerifier.h"
#include "services/SessionService.h"

#include <map>

namespace vocaby {

// Registration, activation, sign-in, passwords and the user's own settings.
class AccountService
{
public:
    struct Links
    {
        std::string publicUrl; // e.g. http://127.0.0.1:8321 (no trailing slash)
        std::string mailFrom;
    };
    struct SignedIn
    {
        User user;
        std::string token;
    };
    struct DeviceUpdate
    {
        std::optional<std::string> notificationToken;
        std::optional<std::string> deviceType;
        std::optional<std::string> language;
    };

    // With activateAtOnce, registered accounts need no activation mail (a personal server).
    AccountService(Database &db, SessionService &sessions, Mailer &mailer, IdentityTokenVerifier &verifier, Links links,
                   bool activateAtOnce = false);

    bool activatesAtOnce() const { return activateAtOnce_; }

    std::string registerUser(const std::string &name, const std::string &email, const std::string &password);
    SignedIn login(const std::string &email, const std::string &password);
    void resendActivation(const std::string &email, const std::string &password);
    void forgotPassword(const std::string &email);
    void changePassword(const Caller &caller, const std::string &userId, const std::string &email,
                        const std::string &current, const std::string &replacement);
    void setLanguage(const Caller &caller, const std::string &userId, const std::string &language);
    std::string updateDevice(const Caller &caller, const std::string &email, const DeviceUpdate &update);
    SignedIn socialSignIn(const std::string &identityToken, const std::map<std::string, std::string> &record,
                          const DeviceUpdate &update);
    void logout(const std::string &bearer);
    // Set once before serving starts (the port may be known only after binding).
    void setPublicUrl(const std::string &url) { links_.publicUrl = url; }

    // Link pages.
    bool activate(const std::string &token);
    bool resetTokenIsLive(const std::string &token);
    void resetPassword(const std::string &token, const std::string &password);

    static constexpr std::int64_t activationLifetime = 48 * 3600;
    static constexpr std::int64_t resetLifetime = 3600;

private:
    User checkPassword(const std::string &email, const std::string &password);
    void sendLinkMail(DbTransaction &tx, const User &user, const std::string &purpose);
    Database &db_;
    SessionService &sessions_;
    Mailer &mailer_;
    IdentityTokenVerifier &verifier_;
    Links links_;
    bool activateAtOnce_;
};

} // namespace vocaby
