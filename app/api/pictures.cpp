/*
 * Uploads picture bytes as Base64 inside a JSON body and hands the callback the address the server
 * reports in "data".
 */
#include "api/pictures.h"

#include "api/api_interface.h"

using Json = nlohmann::ordered_json;

void Pictures::upload(const QByteArray &picture, QObject *context, Done done)
{
    // Base64 makes the body about a third larger than the bytes: a 3 MB picture sends about 4 MB
    // of text.
    const Json body = {{"data", picture.toBase64().toStdString()}};
    ApiInteface::post(
        body, QStringLiteral("pictures"), true, context, [done = std::move(done)](const ApiResult &result) {
            done(result.parsed<QString>([](const Json &reply) {
                const auto data = reply.find("data");
                // Each check guards the next: the reply needs an object "data" holding a text
                // "url", or the callback gets a failure instead of an address.
                if (data == reply.end() || !data->is_object() || !data->contains("url") || !(*data)["url"].is_string())
                    return ParseResult<QString>::failure(QStringLiteral("the reply has no picture address"));
                return ParseResult<QString>::success(QString::fromStdString((*data)["url"].get<std::string>()));
            }));
        });
}
