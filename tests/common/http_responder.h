#pragma once

// A tiny HTTP/1.1 responder on 127.0.0.1 with a free port, standing in for
// outside services in tests, and for the transport edge cases a real server
// never produces. It records every request as received and answers each with
// the reply that the test's handler gives, then closes the connection.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>

struct HttpRequest
{
    QByteArray method;
    QByteArray target;                     // as on the request line, e.g. "/api/sets?"
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QList<QByteArray> headerNames;         // lower case, in the order received
    QByteArray body;

    // The target as an address (path and query).
    QUrl url() const { return QUrl(QString::fromLatin1(target)); }

    // The body read as application/x-www-form-urlencoded.
    QString formValue(const QString &key) const
    {
        QUrlQuery query(QString::fromUtf8(body));
        return query.queryItemValue(key, QUrl::FullyDecoded);
    }
};

struct HttpReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json"; // empty: no Content-Type header
    QByteArray raw;                              // when set, sent as the whole response instead

    QByteArray bytes() const
    {
        if (!raw.isEmpty())
            return raw;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " Reply\r\n";
        if (!contentType.isEmpty())
            out += "Content-Type: " + contentType + "\r\n";
        return out + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
};

class HttpResponder : public QObject
{
public:
    using Handler = std::function<HttpReply(const HttpRequest &)>;

    explicit HttpResponder(Handler handler, QObject *parent = nullptr)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    bool isListening() const { return m_server.isListening(); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    const QList<HttpRequest> &requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            HttpRequest request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon <= 0)
                    continue;
                const QByteArray name = lines[i].left(colon).trimmed().toLower();
                request.headerNames.append(name);
                request.headers.insert(name, lines[i].mid(colon + 1).trimmed());
            }
            const qsizetype length = request.headers.value("content-length").toLongLong();
            if (buffer->size() < end + 4 + length)
                return; // wait for the rest of the body
            request.body = buffer->mid(end + 4, length);
            socket->disconnect(this);
            m_requests.append(request);
            socket->write(m_handler(request).bytes());
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    Handler m_handler;
    QList<HttpRequest> m_requests;
};
