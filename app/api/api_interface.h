#pragma once

#include "api/api_result.h"
#include "app_global.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

#include <nlohmann/json.hpp>

class QNetworkAccessManager;
class QNetworkReply;

// The one HTTP seam to the application server; every endpoint module calls it.
//
// Shape (asynchronous, on the UI thread, one QNetworkAccessManager):
//
//     ApiInteface::get("sets", {{"pageSize", "999999"}}, this,
//                      [](const nlohmann::ordered_json &reply) { ... });
//     ApiInteface::post({{"language", "fa"}}, "user/language/" + id, true, this,
//                       [](const ApiResult &result) {
//                           if (!result.ok()) show(result.error()); else use(result.value());
//                       });
//
// The callback runs once, later, on the event loop; it is skipped when the
// context object has been destroyed meanwhile (a null context means "always
// run"). get never fails: it yields the server's object, or an empty object
// after any failure (logged). post yields the reply object or a failure text:
// the transport error's text, the decoding or type error's text, or for a
// status other than 200 with stopOnError the reply's "message" (or
// "error.unknown"); without stopOnError the error object itself.
//
// Every address is base address + path + "?" + query (a bare "?" when there
// are no parameters). Only two headers are set: "Content-Type:
// application/json" (a POST body adds "; charset=utf-8") and
// "Authorization: Bearer <token>", where the token is the stored
// "session_token" after sign-in, else the client token of AppConfig. Replies
// are decoded by the charset of their Content-Type, ISO-8859-1 when it names
// none or an unknown one. No time limit, no retry. Requests are logged in the
// "vocaby.http" category with method, path and status, never with a token.
class APP_EXPORT ApiInteface : public QObject
{
    Q_OBJECT
public:
    using GetDone = std::function<void(const nlohmann::ordered_json &reply)>;
    using PostDone = std::function<void(const ApiResult &result)>;

    static ApiInteface &instance();

    static void get(const QString &path, const QMap<QString, QString> &urlParameters, QObject *context,
                    GetDone done);
    static void get(const QString &path, QObject *context, GetDone done);
    static void post(const nlohmann::ordered_json &data, const QString &path, bool stopOnError,
                     QObject *context, PostDone done);
    static void post(const nlohmann::ordered_json &data, const QString &path, QObject *context,
                     PostDone done);

    // The address of a request (exposed for tests and diagnostics).
    static QUrl requestUrl(const QString &path, const QMap<QString, QString> &urlParameters = {});
    // The bearer value's token: stored "session_token", else the client token.
    static QString bearerToken();
    // Body bytes as text by the charset of a Content-Type value.
    static QString decodeBody(const QByteArray &body, const QByteArray &contentType);

    QNetworkAccessManager *network() const { return m_network; }

private:
    explicit ApiInteface(QObject *parent = nullptr);
    QNetworkReply *send(const QByteArray &method, const QString &path, const QUrl &url,
                        const QByteArray *body);

    QNetworkAccessManager *m_network;
};
