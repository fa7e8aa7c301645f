#include "api/ai_dic_api.h"

#include "api/api_interface.h"

void AiDicApi::dic(const QString &email, const QString &from, const QString &to, const QString &word, QObject *context,
                   Done done)
{
    const nlohmann::ordered_json body = {{"word", word.toStdString()},
                                         {"email", email.toStdString()},
                                         {"from", from.toStdString()},
                                         {"to", to.toStdString()},
                                         {"prompt", ""}};
    ApiInteface::post(body, QStringLiteral("ai/dic"), context, [done = std::move(done)](const ApiResult &result) {
        done(result.parsed<AiDicModel>(&AiDicModel::parse));
    });
}
