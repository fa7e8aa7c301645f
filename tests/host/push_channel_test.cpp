// The push channel against a real vocaby-server: the device token, messages
// of the signed-in user only, signing out, and reconnection after a restart.
#include "app_test_paths.h"
#include "services/messaging.h"
#include "services/push_channel.h"

#include "api/api_interface.h"
#include "support/isolated_environment.h"
#include "support/test_accounts.h"
#include "support/test_server.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// A channel with a short first back-off, for one session value that tests change.
struct Device
{
    // The session is held in a shared_ptr so the sessionToken lambda reads its current value. A
    // test that changes *session changes what the channel sees the next time it asks.
    explicit Device(const QString &tokenFile, QString session = QString())
        : session(std::make_shared<QString>(std::move(session)))
    {
        PushChannel::Settings settings;
        // The lambda captures the shared pointer itself, not this.
        settings.sessionToken = [s = this->session] { return *s; };
        // The address is read on each call, so it reflects the value set in initTestCase.
        settings.address = [] { return QUrl(pushAddress()); };
        settings.tokenFile = tokenFile;
        // Reconnection waits start at 100 ms and never pass 400 ms, which keeps the restart test
        // short.
        settings.firstBackoffMs = 100;
        settings.maxBackoffMs = 400;
        channel = std::make_unique<PushChannel>(std::move(settings));
    }
    // One address shared by every Device, filled once in initTestCase from the server's push
    // endpoint.
    static QString &pushAddress()
    {
        static QString address;
        return address;
    }
    std::shared_ptr<QString> session;
    std::unique_ptr<PushChannel> channel;
};

// Runs the server binary's push subcommand against the test server's data folder, waiting up to 30
// s. It returns the exit code, or -1 if the process did not exit normally. Standard output and
// error are merged and copied to output when that is given.
int pushCommand(const TestServer &server, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(VOCABY_SERVER_BINARY),
                  QStringList{QStringLiteral("push"), QStringLiteral("--data-dir"), server.dataDir()} + arguments);
    process.waitForFinished(30000);
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString portOf(const QString &address)
{
    return QString::number(QUrl(address).port());
}

} // namespace

class PushChannelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_environment = std::make_unique<IsolatedEnvironment>();
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
        std::optional<nlohmann::ordered_json> reply;
        // The push endpoint's URL comes from the API reply under data.url. A missing field gives
        // an empty string, which fails the check two lines below.
        ApiInteface::get(QStringLiteral("push"), nullptr, [&](const ApiResult &r) { reply = r.value(); });
        QTRY_VERIFY(reply.has_value());
        Device::pushAddress() =
            QString::fromStdString(reply->value("data", nlohmann::ordered_json::object()).value("url", std::string()));
        QVERIFY(Device::pushAddress().startsWith(QStringLiteral("ws://127.0.0.1:")));
        // Two accounts let the tests check that one user's message never reaches the other's
        // device.
        m_ann = signUp(m_server, QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        m_bob = signUp(m_server, QStringLiteral("Bob"), QStringLiteral("bob@example.org"));
        QVERIFY(!m_ann.token.isEmpty() && !m_bob.token.isEmpty());
    }

    void messagesOfTheSignedInUserArrive()
    {
        Device ann(m_files.filePath(QStringLiteral("ann-token")), m_ann.token);
        Device bob(m_files.filePath(QStringLiteral("bob-token")), m_bob.token);
        Messaging messaging(nullptr);
        // Only Ann's channel feeds Messaging; Bob's messages are watched on his channel directly.
        messaging.attach(ann.channel.get());
        QSignalSpy annToken(ann.channel.get(), &PushChannel::tokenReceived);
        QSignalSpy bobToken(bob.channel.get(), &PushChannel::tokenReceived);
        QSignalSpy received(&messaging, &MessagingService::messageReceived);
        QSignalSpy bobMessages(bob.channel.get(), &PushChannel::messageArrived);
        ann.channel->start();
        bob.channel->start();
        // Each channel announces one device token once it is connected.
        QTRY_COMPARE(annToken.size(), 1);
        QTRY_COMPARE(bobToken.size(), 1);

        // The device token is kept for the next run and is the messaging token.
        const QString token = annToken.at(0).at(0).toString();
        QFile kept(m_files.filePath(QStringLiteral("ann-token")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The token file holds exactly the token text, with nothing added.
        QCOMPARE(QString::fromUtf8(kept.readAll()), token);
        std::optional<QString> messagingToken;
        messaging.getToken([&](const QString &t) { messagingToken = t; });
        QTRY_VERIFY(messagingToken.has_value());
        QCOMPARE(*messagingToken, token);

        QString output;
        // Exit code 0 means the server accepted the push for Ann's address.
        QCOMPARE(pushCommand(m_server,
                             {"--email", "ann@example.org", "--title", "New words", "--body", "Ten new words", "--url",
                              "https://example.org/sets", "--image", "https://example.org/a.png"},
                             &output),
                 0);
        QTRY_COMPARE(received.size(), 1);
        const auto message = received.at(0).at(0).value<PushMessage>();
        QVERIFY(message.hasNotification);
        QCOMPARE(message.title, QStringLiteral("New words"));
        QCOMPARE(message.body, QStringLiteral("Ten new words"));
        QCOMPARE(message.imageUrl, QStringLiteral("https://example.org/a.png"));
        QCOMPARE(message.data.value(QStringLiteral("url")).toString(), QStringLiteral("https://example.org/sets"));

        // Bob's first message is his own: Ann's never reached his device.
        QCOMPARE(pushCommand(m_server, {"--email", "bob@example.org", "--title", "For Bob", "--body", "Hello"}), 0);
        QTRY_COMPARE(bobMessages.size(), 1);
        QCOMPARE(bobMessages.at(0).at(0).value<PushMessage>().title, QStringLiteral("For Bob"));
        // received is still 1, so Ann's device got nothing from Bob's push either.
        QCOMPARE(received.size(), 1);
    }

    void signingOutClosesTheSocket()
    {
        Device ann(m_files.filePath(QStringLiteral("ann-token")), m_ann.token);
        QSignalSpy connected(ann.channel.get(), &PushChannel::connectedChanged);
        ann.channel->start();
        QTRY_COMPARE(connected.size(), 1);
        QVERIFY(ann.channel->isConnected());
        *ann.session = QString();
        // With the session cleared, the channel must drop the connection on its own, giving a
        // second connectedChanged carrying false.
        QTRY_COMPARE(connected.size(), 2);
        QCOMPARE(connected.at(1).at(0).toBool(), false);
        QVERIFY(!ann.channel->isConnected());
    }

    void reconnectsAfterTheServerRestarts()
    {
        Device ann(m_files.filePath(QStringLiteral("ann-token")), m_ann.token);
        QSignalSpy connected(ann.channel.get(), &PushChannel::connectedChanged);
        QSignalSpy tokens(ann.channel.get(), &PushChannel::tokenReceived);
        QSignalSpy messages(ann.channel.get(), &PushChannel::messageArrived);
        ann.channel->start();
        QTRY_COMPARE(connected.size(), 1);
        // The first token, kept to compare with the one announced after reconnecting.
        const QString token = tokens.at(0).at(0).toString();

        // The same ports again, so the channel's address stays right.
        const QString apiPort = portOf(m_server.baseUrl());
        // Stopping the server must give the second connectedChanged, the disconnect.
        m_server.stop();
        QTRY_COMPARE(connected.size(), 2);
        m_server.setExtraArguments(
            {"--listen", "127.0.0.1:" + apiPort, "--push-listen", "127.0.0.1:" + portOf(Device::pushAddress())});
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
        // Reconnecting goes through the back-off and the server's start-up, so the wait is longer
        // than the default QTRY timeout.
        QTRY_VERIFY_WITH_TIMEOUT(connected.size() == 3, 15000);
        QCOMPARE(connected.at(2).at(0).toBool(), true);
        QCOMPARE(tokens.last().at(0).toString(), token); // the same device

        // A push after the restart checks that the reconnected channel still delivers Ann's
        // messages.
        QCOMPARE(pushCommand(m_server, {"--email", "ann@example.org", "--title", "Back", "--body", "again"}), 0);
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).at(0).value<PushMessage>().title, QStringLiteral("Back"));
    }

private:
    // Held by pointer so it is created in initTestCase, before the server is started.
    std::unique_ptr<IsolatedEnvironment> m_environment;
    TestServer m_server;
    QTemporaryDir m_files;
    TestAccount m_ann;
    TestAccount m_bob;
};

QTEST_GUILESS_MAIN(PushChannelTest)
#include "push_channel_test.moc"
