#include "api/api_interface.h"

#include "config/app_config.h"
#include "helpers/log.h"
#include "helpers/store_helper.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>

Q_LOGGING_CATEGORY(lcHttp, "vocaby.http")

namespace {
using json = nlohmann::ordered_json;

const QString notAnObject = QStringLiteral("type error: the reply is not a JSON object");

// Decodes the reply text as JSON; throws the parser's error.
json parseReply(QNetworkReply *reply, const QByteArray &body)
{
    const QString text =
        ApiInteface::decodeBody(body, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    return json::parse(text.toStdString());
}

// The text form of a JSON value: a text as itself, anything else as JSON.
QString textForm(const json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

int statusOf(QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}
} // namespace

ApiInteface &ApiInteface::instance()
{
    static ApiInteface *api = new ApiInteface;
    return *api;
}

ApiInteface::ApiInteface(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

QString ApiInteface::bearerToken()
{
    const QString session = storage().readString(QStringLiteral("session_token"));
    if (!session.isEmpty())
        return session;
    return AppConfig::instance().clientToken();
}

QUrl ApiInteface::requestUrl(const QString &path, const QMap<QString, QString> &urlParameters)
{
    QByteArrayList pairs;
    for (auto it = urlParameters.constBegin(); it != urlParameters.constEnd(); ++it)
        pairs.append(QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value()));
    const QUrl address(AppConfig::instance().serverBaseUrl() + path);
    return QUrl::fromEncoded(address.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment) + '?'
                             + pairs.join('&'));
}

QString ApiInteface::decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    static const QRegularExpression charsetRule(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charsetRule.match(QString::fromLatin1(contentType));
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromLatin1(body);
}

QNetworkReply *ApiInteface::send(const QByteArray &method, const QString &path, const QUrl &url,
                                 const QByteArray *body)
{
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type",
                         body ? QByteArrayLiteral("application/json; charset=utf-8")
                              : QByteArrayLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer " + bearerToken().toUtf8());
    qCDebug(lcHttp).noquote() << method << path << "sent";
    if (body)
        return m_network->post(request, *body);
    return m_network->get(request);
}

void ApiInteface::get(const QString &path, const QMap<QString, QString> &urlParameters, QObject *context,
                      GetDone done)
{
    ApiInteface &api = instance();
    QNetworkReply *reply = api.send("GET", path, requestUrl(path, urlParameters), nullptr);
    const bool hasContext = context != nullptr;
    QPointer<QObject> guard(context);
    connect(reply, &QNetworkReply::finished, &api, [reply, path, hasContext, guard, done = std::move(done)] {
        reply->deleteLater();
        json result = json::object();
        const int status = statusOf(reply);
        const QByteArray body = reply->readAll();
        try {
            if (status == 0)
                throw std::runtime_error(reply->errorString().toStdString());
            json decoded = parseReply(reply, body);
            if (decoded.is_object())
                result = decoded;
            if (status != 200) {
                QString message = QStringLiteral("error.unknown");
                if (decoded.is_object() && decoded.contains("message") && !decoded["message"].is_null())
                    message = textForm(decoded["message"]);
                throw std::runtime_error(message.toStdString());
            }
            if (!decoded.is_object())
                throw std::runtime_error(notAnObject.toStdString());
            qCInfo(lcHttp).noquote() << "GET" << path << status;
        } catch (const std::exception &error) {
            qCWarning(lcHttp).noquote() << "GET" << path << status << "failed:" << error.what();
            Log::e(QStringLiteral("GET %1: %2").arg(path, QString::fromUtf8(error.what())));
        }
        if (hasContext && guard.isNull())
            return;
        if (done)
            done(result);
    });
}

void ApiInteface::get(const QString &path, QObject *context, GetDone done)
{
    get(path, {}, context, std::move(done));
}

void ApiInteface::post(const json &data, const QString &path, bool stopOnError, QObject *context,
                       PostDone done)
{
    ApiInteface &api = instance();
    const std::string text = data.dump();
    const QByteArray body(text.data(), qsizetype(text.size()));
    QNetworkReply *reply = api.send("POST", path, requestUrl(path), &body);
    const bool hasContext = context != nullptr;
    QPointer<QObject> guard(context);
    connect(reply, &QNetworkReply::finished, &api,
            [reply, path, stopOnError, hasContext, guard, done = std::move(done)] {
                reply->deleteLater();
                const int status = statusOf(reply);
                const QByteArray replyBody = reply->readAll();
                ApiResult result = ApiResult::failure(QStringLiteral("error.unknown"));
                if (status == 0) {
                    result = ApiResult::failure(reply->errorString());
                } else {
                    try {
                        json decoded = parseReply(reply, replyBody);
                        if (!decoded.is_object()) {
                            result = ApiResult::failure(notAnObject);
                        } else if (status == 200 || !stopOnError) {
                            if (status != 200)
                                Log::e(QStringLiteral("POST %1: status %2").arg(path).arg(status));
                            result = ApiResult::success(std::move(decoded));
                        } else {
                            QString message = QStringLiteral("error.unknown");
                            if (decoded.contains("message") && !decoded["message"].is_null())
                                message = textForm(decoded["message"]);
                            result = ApiResult::failure(message);
                        }
                    } catch (const std::exception &error) {
                        result = ApiResult::failure(QString::fromUtf8(error.what()));
                    }
                }
                if (result.ok() && status == 200)
                    qCInfo(lcHttp).noquote() << "POST" << path << status;
                else
                    qCWarning(lcHttp).noquote() << "POST" << path << status
                                                << (result.ok() ? QStringLiteral("error object")
                                                                : QStringLiteral("failed"));
                if (hasContext && guard.isNull())
                    return;
                if (done)
                    done(result);
            });
}

void ApiInteface::post(const json &data, const QString &path, QObject *context, PostDone done)
{
    post(data, path, true, context, std::move(done));
}
