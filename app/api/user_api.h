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
    static void changeLanguage(const QString &userId, const QString &language, QObject *context = nullptr,
                               std::function<void(const ApiResult &)> done = {});
};
