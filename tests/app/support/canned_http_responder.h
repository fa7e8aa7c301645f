#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>

// A tiny HTTP responder on 127.0.0.1 and a free port, for the transport edge
// cases a real server never produces: every request gets the same canned
// bytes, then the connection is closed. Requests are recorded as received.
//
//     CannedHttpResponder http;
//     http.reply(404, "application/json; charset=utf-8", R"({"message":"x"})");
//     AppConfig::instance().override("server/base_url", http.baseUrl());
//     ... QTRY_COMPARE(http.requests().size(), 1);
class CannedHttpResponder : public QTcpServer
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;          // as on the request line, e.g. "/api/sets?"
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QList<QByteArray> headerNames;        // lower-case, in order received
        QByteArray body;
    };

    explicit CannedHttpResponder(QObject *parent = nullptr);

    // Base address of the server's API, ending in "/api/".
    QString baseUrl() const;
    // The bytes to send for every request (a whole HTTP response).
    void setRawResponse(const QByteArray &bytes) { m_response = bytes; }
    // Builds a response; contentType empty means no Content-Type header.
    void reply(int status, const QByteArray &contentType, const QByteArray &body);
    const QList<Request> &requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket);

    QByteArray m_response;
    QList<Request> m_requests;
};
