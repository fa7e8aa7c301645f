#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// How long a test waits for an answer of the server's assistant (dictionary
// look-ups, generated words and texts): the first one loads WordNet, seconds in
// a release build and up to a minute under the sanitizers.
inline constexpr int kAssistantReplyMs = 90000;

// A real vocaby-server on a free loopback port with a temporary data folder
// and database, for the client's tests. The client's settings are pointed at
// it while it runs.
class TestServer
{
public:
    TestServer();
    ~TestServer();

    // More command-line options for the next start (e.g. the identity-token
    // key set of social sign-in).
    void setExtraArguments(const QStringList &arguments) { m_extraArguments = arguments; }
    // Starts the server and waits for its "listening on" line.
    bool start(QString *error = nullptr);
    void stop();

    QString baseUrl() const { return m_baseUrl; } // "http://127.0.0.1:PORT/api/"
    QString rootUrl() const;                      // "http://127.0.0.1:PORT/"
    QString clientToken() const;
    QString outboxDir() const;
    QString dataDir() const { return m_data.path(); }
    // The newest mailed link in the outbox that contains the given text.
    QString mailedLink(const QString &contains) const;

private:
    QTemporaryDir m_data;
    QProcess m_process;
    QString m_baseUrl;
    QStringList m_extraArguments;
};
