#pragma once

#include "api/api_result.h"
#include "app_global.h"
#include "models/parse_result.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

class QNetworkAccessManager;
class QThreadPool;

// The one HTTP seam to the application server; every endpoint module calls it.
//
// Shape (asynchronous, on the UI thread, one QNetworkAccessManager):
//
//     ApiInteface::get("sets", {{"pageSize", "999999"}}, this, [](const ApiResult &result) {
//         if (!result.ok()) show(result.fault()); else use(result.value());
//     });
//     ApiInteface::post({{"language", "fa"}}, "user/language/" + id, true, this,
//                       [](const ApiResult &result) { ... });
//
// The callback runs once, later, on the event loop; it is skipped when the
// context object has been destroyed meanwhile (a null context means "always
// run"). A GET yields the server's object for status 200 and a failure
// otherwise: the transport error (kind Transport), the reply's "message" or
// "error.unknown" for another status (kind Refused; a form refused as
// "error.validation" gives its first field's error key), or the decoding or
// type error (kind Data). A POST with stopOnError does the same; without
// stopOnError a JSON object of any status is yielded as the result, with its
// status.
//
// A request refused with "error.unauthorized" while it carried the stored
// session token fails with kind SessionEnded, and sessionRefused() is
// emitted with that token: the session guard ends the local session.
//
// Every address is base address + path + "?" + query (a bare "?" when there
// are no parameters). Only two headers are set: "Content-Type:
// application/json" (a POST body adds "; charset=utf-8") and
// "Authorization: Bearer <token>", where the token is the stored
// "session_token" after sign-in, else the client token of AppConfig; account
// requests made before sign-in (Credentials::Client) always carry the client
// token. Replies are decoded by the charset of their Content-Type,
// ISO-8859-1 when it names none or an unknown one. No time limit, no retry.
// Requests are logged in the "vocaby.http" category with method, path and
// status, never with a token.
//
// A long list (getList) is read off the UI thread: see there.
class APP_EXPORT ApiInteface : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const ApiResult &result)>;
    // Which token a request carries.
    enum class Credentials {
        Session, // the session token when signed in, else the client token
        Client,  // always the client token (sign-in, registration, recovery)
    };

    static ApiInteface &instance();

    static void get(const QString &path, const QMap<QString, QString> &urlParameters, QObject *context, Done done);
    static void get(const QString &path, QObject *context, Done done);
    // A GET of a long list. The body of a status-200 reply is read by `read`
    // straight from its UTF-8 text (the body itself when its charset is
    // UTF-8); where `read` gives none, the reply is decoded as get() decodes
    // it and `parse` reads the object, so the outcome is parse's on get()'s
    // result either way. Reading runs on a thread of its own, one reply
    // after the other in the order they came, so the UI thread keeps
    // drawing; every other reply gives get()'s failure. done runs once,
    // later, on the event loop, in the order the replies came, and is
    // skipped when the context object is gone, as get()'s callback is.
    template<typename T>
    static void getList(const QString &path, const QMap<QString, QString> &urlParameters, QObject *context,
                        std::function<std::optional<T>(const QByteArray &utf8Body)> read,
                        std::function<ParseResult<T>(const nlohmann::ordered_json &reply)> parse,
                        std::function<void(const ParseResult<T> &)> done);
    static void post(const nlohmann::ordered_json &data, const QString &path, bool stopOnError, QObject *context,
                     Done done, Credentials credentials = Credentials::Session);
    static void post(const nlohmann::ordered_json &data, const QString &path, QObject *context, Done done);

    // The address of a request (exposed for tests and diagnostics).
    static QUrl requestUrl(const QString &path, const QMap<QString, QString> &urlParameters = {});
    // The bearer value's token: stored "session_token", else the client token.
    static QString bearerToken();
    // Body bytes as text by the charset of a Content-Type value.
    static QString decodeBody(const QByteArray &body, const QByteArray &contentType);

    QNetworkAccessManager *network() const { return m_network; }

signals:
    // The server refused this session token as unknown or expired.
    void sessionRefused(const QString &token);

private:
    struct Request;
    struct Answer;
    // What reading a status-200 list reply gives: the failure text for the
    // log (empty when read), and what runs on the event loop then.
    using Delivery = std::pair<QString, std::function<void()>>;
    // Reads the body (as UTF-8) on the reading thread; decoded() gives the
    // reply as get() decodes it.
    using ListReader = std::function<Delivery(const QByteArray &utf8Body, const std::function<ApiResult()> &decoded)>;

    explicit ApiInteface(QObject *parent = nullptr);
    static Request getRequest(const QString &path, const QMap<QString, QString> &urlParameters);
    void send(const Request &request, const QByteArray *body, std::function<void(const Answer &)> answered);
    // The usual end of a request: its outcome logged and handed to done.
    std::function<void(const Answer &)> answering(const Request &request, QObject *context, Done done);
    static void getList(const QString &path, const QMap<QString, QString> &urlParameters, QObject *context,
                        ListReader reader, Done otherwise);
    void sendList(const Request &request, QObject *context, ListReader reader, Done otherwise);
    ApiResult outcome(const Request &request, const Answer &answer);
    static ApiResult decoded(const Answer &answer);
    static QByteArray utf8Body(const Answer &answer);
    static void logOutcome(const Request &request, int status, const QString &failure);

    QNetworkAccessManager *m_network;
    QThreadPool *m_readers;
};

template<typename T>
void ApiInteface::getList(const QString &path, const QMap<QString, QString> &urlParameters, QObject *context,
                          std::function<std::optional<T>(const QByteArray &utf8Body)> read,
                          std::function<ParseResult<T>(const nlohmann::ordered_json &reply)> parse,
                          std::function<void(const ParseResult<T> &)> done)
{
    using Result = ParseResult<T>;
    auto finish = std::make_shared<std::function<void(const Result &)>>(std::move(done));
    ListReader reader = [read = std::move(read), parse, finish](const QByteArray &utf8Body,
                                                                const std::function<ApiResult()> &decoded) {
        std::optional<T> value = read(utf8Body);
        auto result =
            std::make_shared<Result>(value ? Result::success(std::move(*value)) : decoded().template parsed<T>(parse));
        return Delivery{result->ok() ? QString() : result->error(), [finish, result] {
                            if (*finish)
                                (*finish)(*result);
                        }};
    };
    getList(path, urlParameters, context, std::move(reader), [parse, finish](const ApiResult &reply) {
        if (*finish)
            (*finish)(reply.parsed<T>(parse));
    });
}
