#include "api/account_data_api.h"

#include "api/api_interface.h"

void AccountDataApi::exportData(QObject *context, Done done)
{
    ApiInteface::get(QStringLiteral("account/export"), context, std::move(done));
}

void AccountDataApi::deleteAccount(const QString &email, const QString &password, QObject *context, Done done)
{
    const nlohmann::ordered_json body{{"email", email.toStdString()}, {"password", password.toStdString()}};
    ApiInteface::post(body, QStringLiteral("account/delete"), context, std::move(done));
}
