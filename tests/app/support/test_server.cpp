#include "app_test_paths.h"
#include "test_server.h"

#include "config/app_config.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <sys/prctl.h>

TestServer::TestServer() = default;

TestServer::~TestServer()
{
    stop();
}

bool TestServer::start(QString *error)
{
    m_process.setProgram(QStringLiteral(VOCABY_SERVER_BINARY));
    m_process.setArguments(QStringList{"--listen", "127.0.0.1:0", "--data-dir", m_data.path(), "--no-access-log"}
                           + m_extraArguments);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that crashes takes its server with it: otherwise the server keeps
    // the test's error channel open and CTest waits for it until the timeout.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        if (error)
            *error = m_process.errorString();
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("listening on (http://\\S+/api/)"));
    QByteArray output;
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(200);
        output += m_process.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_baseUrl = match.captured(1);
            AppConfig::instance().override(QStringLiteral("server/base_url"), m_baseUrl);
            AppConfig::instance().override(QStringLiteral("server/client_token"), clientToken());
            // The local server also answers the dictionary, the image search
            // and the default folder picture.
            const QString root = rootUrl();
            for (const char *key : {"services/dictionary_url", "services/image_search_url"})
                AppConfig::instance().override(QString::fromLatin1(key), root);
            AppConfig::instance().override(QStringLiteral("services/server_icon_url"), root + "icon.png");
            AppConfig::instance().override(QStringLiteral("services/privacy_url"), root + "privacy");
            return true;
        }
    }
    if (error)
        *error = QStringLiteral("vocaby-server did not start: ") + QString::fromUtf8(output);
    return false;
}

void TestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
    AppConfig::instance().clearOverrides();
}

QString TestServer::rootUrl() const
{
    return m_baseUrl.left(m_baseUrl.size() - QStringLiteral("api/").size());
}

QString TestServer::clientToken() const
{
    QFile file(m_data.filePath(QStringLiteral("client-token")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

QString TestServer::outboxDir() const
{
    return m_data.filePath(QStringLiteral("outbox"));
}

QString TestServer::mailedLink(const QString &contains) const
{
    QDir outbox(outboxDir());
    const auto mails = outbox.entryInfoList({"*.eml"}, QDir::Files, QDir::Time);
    static const QRegularExpression link(QStringLiteral("https?://[^\\s\"<>]+"));
    for (const QFileInfo &mail : mails) {
        QFile file(mail.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Soft line breaks of quoted-printable bodies would cut a link.
        const QString text = QString::fromUtf8(file.readAll()).replace(QStringLiteral("=\r\n"), QString());
        auto it = link.globalMatch(text);
        while (it.hasNext()) {
            const QString found = it.next().captured(0);
            if (found.contains(contains))
                return found;
        }
    }
    return QString();
}
