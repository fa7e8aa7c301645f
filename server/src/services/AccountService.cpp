#include "services/AccountService.h"

#include "repository/AccountTokenRepository.h"
#include "repository/DeviceRepository.h"
#include "repository/SessionRepository.h"
#include "repository/UserRepository.h"
#include "services/AccountRules.h"
#include "services/ServiceError.h"
#include "util/Clock.h"
#include "util/Crypto.h"
#include "util/ObjectId.h"
#include "util/Text.h"

namespace vocaby {
namespace {

const char *kActivation = "activation";
const char *kReset = "reset";

// The first `count` characters (code points) of a UTF-8 text, never half of one.
std::string firstCharacters(const std::string &utf8, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t seen = 0; end < utf8.size(); ++end)
        if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80 && seen++ == count)
            break;
    return utf8.substr(0, end);
}

void checkDevice(const AccountService::DeviceUpdate &u)
{
    FormErrors form;
    if (u.notificationToken && u.notificationToken->size() > 4096)
        form.fail("notificationToken", "", "error.text.long");
    if (u.deviceType && u.deviceType->size() > 4096)
        form.fail("deviceType", "", "error.text.long");
    if (u.language && !u.language->empty() && !AccountRules::isLanguageCode(*u.language))
        form.fail("language", *u.language, "error.language.invalid");
    form.throwIfFailed();
}

void saveDevice(DbTransaction &tx, const std::string &userId, const AccountService::DeviceUpdate &u)
{
    if (u.language && !u.language->empty())
        UserRepository(tx).setLanguage(userId, *u.language);
    if (u.notificationToken && !u.notificationToken->empty())
        DeviceRepository(tx).upsert(*u.notificationToken, userId, u.deviceType, u.language, Clock::nowSeconds());
}

} // namespace

AccountService::AccountService(Database &db, SessionService &sessions, Mailer &mailer, IdentityTokenVerifier &verifier,
                               Links links, bool activateAtOnce)
    : db_(db)
    , sessions_(sessions)
    , mailer_(mailer)
    , verifier_(verifier)
    , links_(std::move(links))
    , activateAtOnce_(activateAtOnce)
{}

void AccountService::sendLinkMail(DbTransaction &tx, const User &user, const std::string &purpose)
{
    std::int64_t now = Clock::nowSeconds();
    std::int64_t lifetime = purpose == kActivation ? activationLifetime : resetLifetime;
    // At most five live links per purpose in an hour, so nobody can flood a mailbox.
    std::int64_t recent = tx.queryCount("SELECT COUNT(*) FROM account_tokens WHERE user_id = ? AND purpose = ? AND "
                                        "expires_at > ?",
                                        {user.id, purpose, now + lifetime - 3600});
    if (recent >= 5)
        throw ServiceError(429, "error.mail.limit");
    std::string token = Crypto::randomToken(32);
    AccountTokenRepository(tx).create(Crypto::sha256Hex(token), user.id, purpose, now + lifetime);
    MailMessage mail;
    mail.from = links_.mailFrom;
    mail.to = user.email;
    if (purpose == kActivation) {
        mail.subject = "Activate your Vocaby account";
        mail.body = "Hello " + user.name + ",\n\nwelcome to Vocaby. Open this link to activate your account:\n\n"
            + links_.publicUrl + "/activate?token=" + token
            + "\n\nThe link works once and expires in 48 hours. If you did not register, ignore this mail.\n";
    } else {
        mail.subject = "Reset your Vocaby password";
        mail.body = "Hello " + user.name + ",\n\nopen this link to choose a new password:\n\n" + links_.publicUrl
            + "/reset-password?token=" + token
            + "\n\nThe link works once and expires in one hour. If you did not ask for it, ignore this mail;"
              " your password stays as it is.\n";
    }
    mailer_.send(mail);
}

std::string AccountService::registerUser(const std::string &rawName, const std::string &rawEmail,
                                         const std::string &password)
{
    std::string name = Text::trim(rawName);
    std::string email = AccountRules::normaliseEmail(rawEmail);
    FormErrors form;
    AccountRules::checkName(form, name);
    AccountRules::checkEmail(form, email);
    AccountRules::checkPassword(form, "password", password);
    form.throwIfFailed();

    std::string hash = Crypto::hashPassword(password);
    auto tx = db_.begin(true);
    UserRepository users(*tx);
    if (users.byEmail(email)) {
        FormErrors taken;
        taken.ok("name", name);
        taken.fail("email", email, "error.email.taken");
        taken.ok("password", "");
        taken.throwIfFailed(409, "error.email.taken");
    }
    User user;
    user.id = ObjectId::generate();
    user.email = email;
    user.name = name;
    user.passwordHash = hash;
    user.active = activateAtOnce_;
    user.createdAt = Clock::nowSeconds();
    users.insert(user);
    if (!user.active)
        sendLinkMail(*tx, user, kActivation);
    tx->commit();
    return user.id;
}

// The account of an e-mail address whose password matches; an unknown address
// costs as much time as a wrong password.
User AccountService::checkPassword(const std::string &email, const std::string &password)
{
    std::optional<User> user;
    {
        auto tx = db_.begin(false);
        user = UserRepository(*tx).byEmail(email);
        tx->commit();
    }
    if (!user || !user->passwordHash) {
        Crypto::burnPasswordCheck(password);
        throw ServiceError(401, "error.login");
    }
    if (!Crypto::verifyPassword(*user->passwordHash, password))
        throw ServiceError(401, "error.login");
    return *user;
}

AccountService::SignedIn AccountService::login(const std::string &rawEmail, const std::string &password)
{
    std::string email = AccountRules::normaliseEmail(rawEmail);
    FormErrors form;
    AccountRules::checkEmail(form, email);
    if (password.empty())
        form.fail("password", "", "Password is required");
    else if (password.size() > 1024)
        form.fail("password", "", "error.password.long");
    else
        form.ok("password", "");
    form.throwIfFailed();

    User user = checkPassword(email, password);
    if (!user.active && !activateAtOnce_)
        throw ServiceError(403, "error.login.active");
    auto tx = db_.begin(true);
    if (!user.active) {
        // Registered before accounts were active at once: the right password is enough here.
        UserRepository(*tx).activate(user.id);
        AccountTokenRepository(*tx).invalidateAll(user.id, kActivation);
    }
    std::string token = sessions_.create(*tx, user.id);
    tx->commit();
    return {user, token};
}

void AccountService::resendActivation(const std::string &rawEmail, const std::string &password)
{
    std::string email = AccountRules::normaliseEmail(rawEmail);
    FormErrors form;
    AccountRules::checkEmail(form, email);
    if (password.empty())
        form.fail("password", "", "Password is required");
    form.throwIfFailed();
    User user = checkPassword(email, password);
    if (user.active)
        throw ServiceError(409, "error.activation.done");
    auto tx = db_.begin(true);
    sendLinkMail(*tx, user, kActivation);
    tx->commit();
}

void AccountService::forgotPassword(const std::string &rawEmail)
{
    std::string email = AccountRules::normaliseEmail(rawEmail);
    FormErrors form;
    AccountRules::checkEmail(form, email);
    form.throwIfFailed();
    auto tx = db_.begin(true);
    auto user = UserRepository(*tx).byEmail(email);
    if (!user || !user->active)
        throw ServiceError(404, "error.account.unknown");
    sendLinkMail(*tx, *user, kReset);
    tx->commit();
}

void AccountService::changePassword(const Caller &caller, const std::string &userId, const std::string &rawEmail,
                                    const std::string &current, const std::string &replacement)
{
    if (userId != caller.userId || AccountRules::normaliseEmail(rawEmail) != caller.email)
        throw ServiceError::forbidden();
    FormErrors form;
    if (current.empty())
        form.fail("password", "", "Password is required");
    else
        form.ok("password", "");
    AccountRules::checkPassword(form, "new_password", replacement);
    form.throwIfFailed();
    std::optional<User> user;
    {
        auto tx = db_.begin(false);
        user = UserRepository(*tx).byId(caller.userId);
        tx->commit();
    }
    if (!user)
        throw ServiceError::unauthorized();
    AccountRules::requireCurrentPassword(user->passwordHash, current);
    std::string hash = Crypto::hashPassword(replacement);
    auto tx = db_.begin(true);
    UserRepository(*tx).setPassword(user->id, hash);
    // Every device signs in again with the new password.
    SessionRepository(*tx).removeAllFor(user->id);
    AccountTokenRepository(*tx).invalidateAll(user->id, kReset);
    tx->commit();
}

void AccountService::setLanguage(const Caller &caller, const std::string &userId, const std::string &language)
{
    if (userId != caller.userId)
        throw ServiceError::forbidden();
    if (!AccountRules::isLanguageCode(language)) {
        FormErrors form;
        form.fail("language", language.size() > 16 ? "" : language, "error.language.invalid");
        form.throwIfFailed();
    }
    auto tx = db_.begin(true);
    UserRepository(*tx).setLanguage(userId, language);
    tx->commit();
}

std::string AccountService::updateDevice(const Caller &caller, const std::string &email, const DeviceUpdate &update)
{
    if (AccountRules::normaliseEmail(email) != caller.email)
        throw ServiceError::forbidden();
    checkDevice(update);
    auto tx = db_.begin(true);
    saveDevice(*tx, caller.userId, update);
    tx->commit();
    return caller.userId;
}

AccountService::SignedIn AccountService::socialSignIn(const std::string &identityToken,
                                                      const std::map<std::string, std::string> &record,
                                                      const DeviceUpdate &update)
{
    auto identity = verifier_.verify(identityToken, Clock::nowSeconds());
    if (!identity)
        throw ServiceError(401, "error.login");
    checkDevice(update);
    std::string email = AccountRules::normaliseEmail(identity->email);
    auto field = [&](const char *name) {
        auto it = record.find(name);
        return it == record.end() ? std::string() : Text::trim(it->second);
    };
    std::string name = !identity->name.empty() ? identity->name : field("name");
    std::string photo = !identity->picture.empty() ? identity->picture : field("photoUrl");
    name = firstCharacters(name, 100);
    if (photo.size() > 2048 || (photo.rfind("https://", 0) != 0 && photo.rfind("http://", 0) != 0))
        photo.clear();

    auto tx = db_.begin(true);
    UserRepository users(*tx);
    std::optional<User> user = users.byFirebaseUid(identity->uid);
    if (!user && !email.empty()) {
        user = users.byEmail(email);
        // An e-mail account joins a social sign-in only for a verified address.
        if (user && !identity->emailVerified)
            throw ServiceError(409, "error.email.taken");
        if (user)
            users.linkFirebase(user->id, identity->uid);
    }
    if (!user) {
        if (email.empty() || !Text::looksLikeEmail(email))
            throw ServiceError(400, "error.email.missing");
        User created;
        created.id = ObjectId::generate();
        created.email = email;
        created.name = name.empty() ? email.substr(0, email.find('@')) : name;
        created.photoUrl = photo;
        created.active = true;
        created.firebaseUid = identity->uid;
        created.createdAt = Clock::nowSeconds();
        users.insert(created);
        user = created;
    } else if (!name.empty() || !photo.empty()) {
        users.updateProfile(user->id, name.empty() ? user->name : name, photo.empty() ? user->photoUrl : photo);
    }
    saveDevice(*tx, user->id, update);
    std::string token = sessions_.create(*tx, user->id);
    tx->commit();
    return {*user, token};
}

void AccountService::logout(const std::string &bearer)
{
    sessions_.revoke(bearer);
}

bool AccountService::activate(const std::string &token)
{
    if (token.empty() || token.size() > 100)
        return false;
    auto tx = db_.begin(true);
    auto owner = AccountTokenRepository(*tx).consume(Crypto::sha256Hex(token), kActivation, Clock::nowSeconds());
    if (!owner)
        return false;
    UserRepository(*tx).activate(*owner);
    tx->commit();
    return true;
}

bool AccountService::resetTokenIsLive(const std::string &token)
{
    if (token.empty() || token.size() > 100)
        return false;
    auto tx = db_.begin(false);
    bool live = AccountTokenRepository(*tx).peek(Crypto::sha256Hex(token), kReset, Clock::nowSeconds()).has_value();
    tx->commit();
    return live;
}

void AccountService::resetPassword(const std::string &token, const std::string &password)
{
    FormErrors form;
    AccountRules::checkPassword(form, "password", password);
    form.throwIfFailed();
    if (token.empty() || token.size() > 100)
        throw ServiceError(410, "error.link.expired");
    std::string hash = Crypto::hashPassword(password);
    auto tx = db_.begin(true);
    auto owner = AccountTokenRepository(*tx).consume(Crypto::sha256Hex(token), kReset, Clock::nowSeconds());
    if (!owner)
        throw ServiceError(410, "error.link.expired");
    UserRepository users(*tx);
    users.setPassword(*owner, hash);
    users.activate(*owner); // the link proves the address
    SessionRepository(*tx).removeAllFor(*owner);
    AccountTokenRepository(*tx).invalidateAll(*owner, kReset);
    tx->commit();
}

} // namespace vocaby
