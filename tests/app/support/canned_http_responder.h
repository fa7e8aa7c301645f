#pragma once

#include "http_responder.h"

#include <QByteArray>
#include <QList>
#include <QString>

// An HttpResponder that answers every request with the same canned reply, for
// the API's edge cases that a real server never produces.
//
//     CannedHttpResponder http;
//     http.reply(404, "application/json; charset=utf-8", R"({"message":"x"})");
//     AppConfig::instance().override("server/base_url", http.baseUrl());
//     ... QTRY_COMPARE(http.requests().size(), 1);
class CannedHttpResponder
{
public:
    CannedHttpResponder();

    // Base address of the server's API, ending in "/api/".
    QString baseUrl() const { return m_http.baseUrl() + QStringLiteral("api/"); }
    // The reply to every request from now on; contentType empty means no
    // Content-Type header.
    void reply(int status, const QByteArray &contentType, const QByteArray &body)
    {
        m_reply = HttpReply{status, body, contentType, {}};
    }
    const QList<HttpRequest> &requests() const { return m_http.requests(); }

private:
    HttpReply m_reply;
    HttpResponder m_http;
};
