#include "api/user_api.h"

#include "api/api_interface.h"

void Users::changeLanguage(const QString &userId, const QString &language, QObject *context,
                           std::function<void(const ApiResult &)> done)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["language"] = language.toStdString();
    ApiInteface::post(body, QStringLiteral("user/language/") + userId, false, context,
                      [done = std::move(done)](const ApiResult &result) {
                          if (done)
                              done(result);
                      });
}

void Users::updateUser(const nlohmann::ordered_json &data, QObject *context,
                       std::function<void(const ApiResult &)> done)
{
    ApiInteface::post(data, QStringLiteral("update_user"), true, context,
                      [done = std::move(done)](const ApiResult &result) {
                          if (done)
                              done(result);
                      });
}

QString Users::userIdOf(const nlohmann::ordered_json &reply)
{
    const auto data = reply.find("data");
    if (data == reply.end() || data->is_null())
        return QString();
    return QString::fromStdString(data->is_string() ? data->get<std::string>() : data->dump());
}
