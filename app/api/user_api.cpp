/*
 * Sends the account requests, all as POSTs through the local send helper, which uses the session
 * credentials unless told otherwise; registration, login, resending the activation and the
 * forgotten password pass Credentials::Client. Most calls hand ApiInteface's result straight to
 * the callback. Register and login first turn it into a reply object with replyOrFailure, so their
 * models are built the same way from a real reply or from a failed request.
 */
#include "api/user_api.h"

#include "api/api_interface.h"

namespace {

using Json = nlohmann::ordered_json;

std::string utf8(const QString &text)
{
    // One place for the QString to std::string step; toStdString gives UTF-8.
    return text.toStdString();
}

using Credentials = ApiInteface::Credentials;

void send(const Json &body, const QString &path, bool stopOnError, QObject *context, Users::Done done,
          Credentials credentials = Credentials::Session)
{
    // Only updateUser and requestActiveCode pass true for stopOnError; every other call here
    // passes false.
    ApiInteface::post(body, path, stopOnError, context, std::move(done), credentials);
}

// The reply object of a request that always yields a model: a failed request
// reads as {"success": false, "message": <the key of what went wrong>}.
Json replyOrFailure(const ApiResult &result)
{
    if (result.ok())
        return result.value();
    // messageKey is the translation key of the failure, so a lost connection reads as {"message":
    // "error.connection", "success": false}, shaped like a server refusal.
    Json reply{{"message", utf8(result.fault().messageKey())}, {"success", false}};
    // retry_after is added only when positive: 30 gives "retry_after": 30, while 0 leaves the
    // member out.
    if (result.fault().retryAfter > 0)
        reply["retry_after"] = result.fault().retryAfter;
    return reply;
}

} // namespace

void Users::updateUser(const Json &data, QObject *context, Done done)
{
    send(data, QStringLiteral("update_user"), true, context, std::move(done));
}

QString Users::userIdOf(const Json &reply)
{
    const auto data = reply.find("data");
    // A missing or null "data" gives a null QString, which isNull tells apart from any real id.
    if (data == reply.end() || data->is_null())
        return QString();
    // A text is taken as it is; any other value is its JSON dump, so an object comes back as its
    // serialized text.
    return QString::fromStdString(data->is_string() ? data->get<std::string>() : data->dump());
}

void Users::changeLanguage(const QString &userId, const QString &language, QObject *context, Done done)
{
    send(Json{{"language", utf8(language)}}, QStringLiteral("user/language/") + userId, false, context,
         std::move(done));
}

void Users::registerUser(const QString &name, const QString &email, const QString &password, QObject *context,
                         std::function<void(const RegisterModel &)> done)
{
    const Json body{{"name", utf8(name)}, {"email", utf8(email)}, {"password", utf8(password)}};
    send(
        body, QStringLiteral("register"), false, context,
        [done = std::move(done)](const ApiResult &result) { done(RegisterModel::parse(replyOrFailure(result))); },
        Credentials::Client);
}

void Users::loginUserLocally(const QString &email, const QString &password, QObject *context,
                             std::function<void(const LoginModel &)> done)
{
    const Json body{{"email", utf8(email)}, {"password", utf8(password)}};
    send(
        body, QStringLiteral("login"), false, context,
        [done = std::move(done)](const ApiResult &result) { done(LoginModel::parse(replyOrFailure(result))); },
        Credentials::Client);
}

void Users::requestActiveCode(const QString &email, const QString &password, QObject *context, Done done)
{
    send(Json{{"email", utf8(email)}, {"password", utf8(password)}}, QStringLiteral("resend-activation"), true, context,
         std::move(done), Credentials::Client);
}

void Users::changePassword(const QString &email, const QString &newPassword, const QString &password,
                           const QString &userId, QObject *context, Done done)
{
    const Json body{{"email", utf8(email)}, {"password", utf8(password)}, {"new_password", utf8(newPassword)}};
    // This call keeps the default session credentials, unlike forgotPassword, and still sends the
    // current password alongside the new one.
    send(body, QStringLiteral("change-password/") + userId, false, context, std::move(done));
}

void Users::forgotPassword(const QString &email, QObject *context, Done done)
{
    send(Json{{"email", utf8(email)}}, QStringLiteral("forgot-password"), false, context, std::move(done),
         Credentials::Client);
}

void Users::endSession(QObject *context, Done done)
{
    // The body is an empty object; the session credentials that go with it are the only input.
    send(Json::object(), QStringLiteral("logout"), false, context, std::move(done));
}
