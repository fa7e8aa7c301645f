#include "api/user_api.h"

#include "api/api_interface.h"

void Users::changeLanguage(const QString &userId, const QString &language, QObject *context,
                           std::function<void(const ApiResult &)> done)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["language"] = language.toStdString();
    ApiInteface::post(body, QStringLiteral("user/language/") + userId, true, context,
                      [done = std::move(done)](const ApiResult &result) {
                          if (done)
                              done(result);
                      });
}
