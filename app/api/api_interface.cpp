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
#include <QThreadPool>

Q_LOGGING_CATEGORY(lcHttp, "vocaby.http")

namespace {
using json = nlohmann::ordered_json;

const QString notAnObject = QStringLiteral("type error: the reply is not a JSON object");

// The charset a Content-Type value names, as written; empty when none.
QByteArray charsetOf(const QByteArray &contentType)
{
    static const QRegularExpression charsetRule(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charsetRule.match(QString::fromLatin1(contentType));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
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

// Whether a request's callback is still wanted: a null context means always.
class Caller
{
public:
    explicit Caller(QObject *context)
        : m_hasContext(context != nullptr)
        , m_context(context)
    {}
    bool gone() const { return m_hasContext && m_context.isNull(); }

private:
    bool m_hasContext;
    QPointer<QObject> m_context;
};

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
    , m_readers(new QThreadPool(this))
{
    // One reading thread: list replies are read in the order they came.
    m_readers->setMaxThreadCount(1);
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
    return QUrl::fromEncoded(address.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment) + '?' + pairs.join('&'));
}

QString ApiInteface::decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray charset = charsetOf(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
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

// What came back: read on the UI thread, so that it can be handed on.
struct ApiInteface::Answer
{
    int status = 0; // 0: no answer
    QByteArray body;
    QByteArray contentType;
    QString transportError;
    int retryAfter = 0;
};

ApiResult ApiInteface::decoded(const Answer &answer)
{
    json value;
    try {
        value = json::parse(decodeBody(answer.body, answer.contentType).toStdString());
    } catch (const std::exception &error) {
        return ApiResult::failure(Failure{QString::fromUtf8(error.what()), Failure::Kind::Data, answer.status});
    }
    if (!value.is_object())
        return ApiResult::failure(Failure{notAnObject, Failure::Kind::Data, answer.status});
    return ApiResult::success(std::move(value), answer.status);
}

QByteArray ApiInteface::utf8Body(const Answer &answer)
{
    const std::optional<QStringConverter::Encoding> encoding =
        QStringConverter::encodingForName(charsetOf(answer.contentType).constData());
    if (encoding == QStringConverter::Utf8)
        return answer.body;
    return decodeBody(answer.body, answer.contentType).toUtf8();
}

ApiResult ApiInteface::outcome(const Request &request, const Answer &answer)
{
    if (answer.status == 0)
        return ApiResult::failure(Failure{answer.transportError, Failure::Kind::Transport, 0});
    ApiResult result = decoded(answer);
    if (!result.ok())
        return result;
    const json &reply = result.value();
    if (answer.status == 401 && request.sessionToken && refusalMessage(reply) == QLatin1String("error.unauthorized")) {
        emit sessionRefused(request.token);
        return ApiResult::failure(
            Failure{QStringLiteral("error.unauthorized"), Failure::Kind::SessionEnded, answer.status});
    }
    if (answer.status != 200 && request.stopOnError)
        return ApiResult::failure(
            Failure{refusalReason(reply), Failure::Kind::Refused, answer.status, answer.retryAfter});
    return result;
}

void ApiInteface::logOutcome(const Request &request, int status, const QString &failure)
{
    if (status == 200 && failure.isEmpty())
        qCInfo(lcHttp).noquote() << request.method << request.path << status;
    else
        qCWarning(lcHttp).noquote() << request.method << request.path << status
                                    << "failed:" << (failure.isEmpty() ? QStringLiteral("error object") : failure);
}

void ApiInteface::send(const Request &request, const QByteArray *body, std::function<void(const Answer &)> answered)
{
    QNetworkRequest message(request.url);
    message.setRawHeader("Content-Type",
                         body ? QByteArrayLiteral("application/json; charset=utf-8")
                              : QByteArrayLiteral("application/json"));
    message.setRawHeader("Authorization", "Bearer " + request.token.toUtf8());
    qCDebug(lcHttp).noquote() << request.method << request.path << "sent";
    QNetworkReply *reply = body ? m_network->post(message, *body) : m_network->get(message);
    connect(reply, &QNetworkReply::finished, this, [reply, answered = std::move(answered)] {
        reply->deleteLater();
        const int status = statusOf(reply);
        answered(Answer{status, reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                        status == 0 ? reply->errorString() : QString(), reply->rawHeader("Retry-After").toInt()});
    });
}

std::function<void(const ApiInteface::Answer &)> ApiInteface::answering(const Request &request, QObject *context,
                                                                        Done done)
{
    return [this, request, caller = Caller(context), done = std::move(done)](const Answer &answer) {
        const ApiResult result = outcome(request, answer);
        logOutcome(request, result.status(), result.ok() ? QString() : result.error());
        if (!caller.gone() && done)
            done(result);
    };
}

void ApiInteface::sendList(const Request &request, QObject *context, ListReader reader, Done otherwise)
{
    send(request, nullptr,
         [this, request, caller = Caller(context), reader = std::move(reader),
          otherwise = std::move(otherwise)](const Answer &answer) {
             // Every reply goes through the reading thread, so the callbacks keep the replies' order.
             std::optional<ApiResult> other;
             if (answer.status != 200)
                 other = outcome(request, answer);
             m_readers->start([this, request, caller, reader, otherwise, answer, other] {
                 Delivery delivery;
                 if (other) {
                     delivery = {other->ok() ? QString() : other->error(),
                                 [otherwise, result = *other] { otherwise(result); }};
                 } else {
                     delivery = reader(utf8Body(answer), [&answer] { return decoded(answer); });
                 }
                 QMetaObject::invokeMethod(
                     this,
                     [request, caller, status = answer.status, delivery = std::move(delivery)] {
                         logOutcome(request, status, delivery.first);
                         if (!caller.gone())
                             delivery.second();
                     },
                     Qt::QueuedConnection);
             });
         });
}

ApiInteface::Request ApiInteface::getRequest(const QString &path, const QMap<QString, QString> &urlParameters)
{
    const auto [token, sessionToken] = credentialsFor(Credentials::Session);
    return Request{"GET", path, requestUrl(path, urlParameters), token, sessionToken, true};
}

void ApiInteface::get(const QString &path, const QMap<QString, QString> &urlParameters, QObject *context, Done done)
{
    const Request request = getRequest(path, urlParameters);
    instance().send(request, nullptr, instance().answering(request, context, std::move(done)));
}

void ApiInteface::getList(const QString &path, const QMap<QString, QString> &urlParameters, QObject *context,
                          ListReader reader, Done otherwise)
{
    instance().sendList(getRequest(path, urlParameters), context, std::move(reader), std::move(otherwise));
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
    const Request request{"POST", path, requestUrl(path), token, sessionToken, stopOnError};
    instance().send(request, &body, instance().answering(request, context, std::move(done)));
}

void ApiInteface::post(const json &data, const QString &path, QObject *context, Done done)
{
    post(data, path, true, context, std::move(done));
}
