#include "api/api_interface.h"

#include "config/app_config.h"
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

// The token a request carries, and whether it is the session's.
std::pair<QString, bool> credentialsFor(ApiInteface::Credentials credentials)
{
    if (credentials == ApiInteface::Credentials::Session) {
        const QString session = storage().readString(QStringLiteral("session_token"));
        if (!session.isEmpty())
            return {session, true};
    }
    return {AppConfig::instance().clientToken(), false};
}

// The "message" of a refusal, or "error.unknown".
QString refusalMessage(const json &reply)
{
    if (reply.is_object() && reply.contains("message") && !reply.at("message").is_null())
        return textForm(reply.at("message"));
    return QStringLiteral("error.unknown");
}

// What a refusal tells the learner: a form refused as a whole
// ("error.validation") names the first field's own error instead, since the
// screens that send such forms show no error beside their fields.
QString refusalReason(const json &reply)
{
    const QString message = refusalMessage(reply);
    if (message != QLatin1String("error.validation") || !reply.contains("form") || !reply.at("form").is_object())
        return message;
    for (const auto &[name, field] : reply.at("form").items()) {
        if (field.is_object() && field.contains("error") && field.at("error").is_string()
            && !field.at("error").get<std::string>().empty())
            return QString::fromStdString(field.at("error").get<std::string>());
    }
    return message;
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
    return credentialsFor(Credentials::Session).first;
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

struct ApiInteface::Request
{
    QByteArray method;
    QString path;
    QUrl url;
    QString token;
    bool sessionToken = false; // the token is the stored session token
    bool stopOnError = true;
};


ApiResult ApiInteface::outcome(const Request &request, QNetworkReply *reply)
{
    const int status = statusOf(reply);
    const QByteArray body = reply->readAll();
    if (status == 0)
        return ApiResult::failure(Failure{reply->errorString(), Failure::Kind::Transport, 0});
    json decoded;
    try {
        decoded = parseReply(reply, body);
    } catch (const std::exception &error) {
        return ApiResult::failure(Failure{QString::fromUtf8(error.what()), Failure::Kind::Data, status});
    }
    if (status == 401 && request.sessionToken && refusalMessage(decoded) == QLatin1String("error.unauthorized")) {
        emit sessionRefused(request.token);
        return ApiResult::failure(Failure{QStringLiteral("error.unauthorized"), Failure::Kind::SessionEnded, status});
    }
    if (!decoded.is_object())
        return ApiResult::failure(Failure{notAnObject, Failure::Kind::Data, status});
    if (status != 200 && request.stopOnError)
        return ApiResult::failure(Failure{refusalReason(decoded), Failure::Kind::Refused, status,
                                          reply->rawHeader("Retry-After").toInt()});
    return ApiResult::success(std::move(decoded), status);
}

void ApiInteface::send(const Request &request, const QByteArray *body, QObject *context, Done done)
{
    QNetworkRequest message(request.url);
    message.setRawHeader("Content-Type", body ? QByteArrayLiteral("application/json; charset=utf-8")
                                              : QByteArrayLiteral("application/json"));
    message.setRawHeader("Authorization", "Bearer " + request.token.toUtf8());
    qCDebug(lcHttp).noquote() << request.method << request.path << "sent";
    QNetworkReply *reply = body ? m_network->post(message, *body) : m_network->get(message);
    const bool hasContext = context != nullptr;
    QPointer<QObject> guard(context);
    connect(reply, &QNetworkReply::finished, this, [this, reply, request, hasContext, guard, done = std::move(done)] {
        reply->deleteLater();
        const ApiResult result = outcome(request, reply);
        if (result.ok() && result.status() == 200) {
            qCInfo(lcHttp).noquote() << request.method << request.path << result.status();
        } else {
            const QString detail = result.ok() ? QStringLiteral("error object") : result.error();
            qCWarning(lcHttp).noquote() << request.method << request.path << result.status() << "failed:" << detail;
        }
        if (hasContext && guard.isNull())
            return;
        if (done)
            done(result);
    });
}

void ApiInteface::get(const QString &path, const QMap<QString, QString> &urlParameters, QObject *context,
                      Done done)
{
    const auto [token, sessionToken] = credentialsFor(Credentials::Session);
    instance().send(Request{"GET", path, requestUrl(path, urlParameters), token, sessionToken, true}, nullptr,
                    context, std::move(done));
}

void ApiInteface::get(const QString &path, QObject *context, Done done)
{
    get(path, {}, context, std::move(done));
}

void ApiInteface::post(const json &data, const QString &path, bool stopOnError, QObject *context, Done done,
                       Credentials credentials)
{
    const std::string text = data.dump();
    const QByteArray body(text.data(), qsizetype(text.size()));
    const auto [token, sessionToken] = credentialsFor(credentials);
    instance().send(Request{"POST", path, requestUrl(path), token, sessionToken, stopOnError}, &body, context,
                    std::move(done));
}

void ApiInteface::post(const json &data, const QString &path, QObject *context, Done done)
{
    post(data, path, true, context, std::move(done));
}
