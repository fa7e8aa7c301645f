/*
 * Posts the auth token in the body to the user's statistics path and hands the callback the reply
 * as read by StatisticsResponceModel::fromJson.
 */
#include "api/statistics_api.h"

#include "api/api_interface.h"

void StatisticsApi::getStatistics(const QString &firebaseAuthToken, const QString &userId, QObject *context, Done done)
{
    const nlohmann::ordered_json body = {{"firebaseAuthToken", firebaseAuthToken.toStdString()}};
    // userId is not checked, so an empty one posts to "/statistics/" alone.
    ApiInteface::post(body, QStringLiteral("/statistics/") + userId, context,
                      [done = std::move(done)](const ApiResult &result) {
                          done(result.parsed<StatisticsResponceModel>(&StatisticsResponceModel::fromJson));
                      });
}
