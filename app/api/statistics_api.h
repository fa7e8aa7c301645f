#pragma once

#include "app_global.h"
#include "models/statictis_model.h"

#include <QObject>
#include <QString>

#include <functional>

// The learner's statistics, computed by the server.
class APP_EXPORT StatisticsApi
{
public:
    using Done = std::function<void(const ParseResult<StatisticsResponceModel> &)>;

    // POST "/statistics/" + userId (the leading slash is kept, so the address
    // has a doubled slash after the base path) with {"firebaseAuthToken"}.
    // Fails with the request's failure text or why the reply is unusable.
    static void getStatistics(const QString &firebaseAuthToken, const QString &userId, QObject *context, Done done);
};
