#pragma once

#include "api/api_result.h"
#include "app_global.h"

#include <QObject>
#include <QString>

#include <functional>

// Endpoints of the signed-in user (more follow with the account screens).
class APP_EXPORT Users
{
public:
    // POST "user/language/" + userId with {"language": language}.
    // POST "update_user" with the given members. On success the result's
    // value holds the reply; userIdOf() reads the user identifier from it.
    static void updateUser(const nlohmann::ordered_json &data, QObject *context,
                           std::function<void(const ApiResult &)> done = {});
    // The text form of a reply's "data" (the number 42 gives "42").
    static QString userIdOf(const nlohmann::ordered_json &reply);

    static void changeLanguage(const QString &userId, const QString &language, QObject *context = nullptr,
                               std::function<void(const ApiResult &)> done = {});
};
