#pragma once

#include "api/api_result.h"
#include "app_global.h"
#include "models/api/login_model.h"
#include "models/api/register_model.h"

#include <QObject>
#include <QString>

#include <functional>

// Account endpoints of the application server. Every call is a POST through
// ApiInteface; callbacks run later, once, and are skipped when the context
// object is gone. Registration, login, resending the activation and the
// forgotten password always go with the client token: a session token left
// from an earlier sign-in has nothing to do with them.
class APP_EXPORT Users
{
public:
    using Done = std::function<void(const ApiResult &)>;

    // "update_user" with the given members (stops on error). userIdOf reads
    // the user id from a successful reply.
    static void updateUser(const nlohmann::ordered_json &data, QObject *context, Done done = {});
    // The text form of a reply's "data" (the number 42 gives "42").
    static QString userIdOf(const nlohmann::ordered_json &reply);

    // "user/language/" + userId with {"language"}; the reply is not used.
    static void changeLanguage(const QString &userId, const QString &language, QObject *context = nullptr,
                               Done done = {});

    // "register" with {"name", "email", "password"}. Always yields a model:
    // a failed request becomes one with success false and the translation
    // key of its failure ("error.connection", "error.unknown").
    static void registerUser(const QString &name, const QString &email, const QString &password, QObject *context,
                             std::function<void(const RegisterModel &)> done);
    // "login" with {"email", "password"}; always yields a model, as above.
    static void loginUserLocally(const QString &email, const QString &password, QObject *context,
                                 std::function<void(const LoginModel &)> done);
    // "resend-activation" with {"email", "password"} (stops on error).
    static void requestActiveCode(const QString &email, const QString &password, QObject *context, Done done);
    // "change-password/" + userId with {"email", "password" (the current
    // one), "new_password"}. A refusal arrives as a reply with success false.
    static void changePassword(const QString &email, const QString &newPassword, const QString &password,
                               const QString &userId, QObject *context, Done done);
    // "forgot-password" with {"email"}.
    static void forgotPassword(const QString &email, QObject *context, Done done);
    // "logout": the server forgets the session token sent with it.
    static void endSession(QObject *context = nullptr, Done done = {});
};
