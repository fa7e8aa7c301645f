#include "config/app_config.h"
#include "support/isolated_environment.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

// Where the client token comes from: the settings, else the token file, whose
// default is the one a personal vocaby-server writes in its default data folder.
class AppConfigTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void clientToken_data();
    void clientToken();

private:
    void write(const QString &path, const QByteArray &text);
    std::unique_ptr<IsolatedEnvironment> m_env;
};

void AppConfigTest::initTestCase()
{
    m_env = std::make_unique<IsolatedEnvironment>();
    qunsetenv("VOCABY_SERVER_CLIENT_TOKEN");
    qunsetenv("VOCABY_SERVER_CLIENT_TOKEN_FILE");
}

void AppConfigTest::cleanup()
{
    QFile::remove(m_env->configHome() + QStringLiteral("/vocaby/vocaby.conf"));
    QFile::remove(m_env->dataHome() + QStringLiteral("/vocaby-server/client-token"));
    QFile::remove(m_env->root() + QStringLiteral("/elsewhere-token"));
    AppConfig::instance().reload();
}

void AppConfigTest::write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void AppConfigTest::clientToken_data()
{
    QTest::addColumn<QByteArray>("userSettings");
    QTest::addColumn<bool>("serverWroteToken");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the personal server's token, found through XDG_DATA_HOME")
        << QByteArray() << true << QStringLiteral("server-token");
    QTest::newRow("no settings and no server: no token") << QByteArray() << false << QString();
    QTest::newRow("a token file named in the user's settings")
        << QByteArray("[server]\nclient_token_file=ROOT/elsewhere-token\n") << true
        << QStringLiteral("elsewhere-token");
    QTest::newRow("a token in the user's settings beats every file")
        << QByteArray("[server]\nclient_token= settings-token \nclient_token_file=ROOT/elsewhere-token\n") << true
        << QStringLiteral("settings-token");
}

void AppConfigTest::clientToken()
{
    QFETCH(QByteArray, userSettings);
    QFETCH(bool, serverWroteToken);
    QFETCH(QString, expected);

    if (serverWroteToken)
        write(m_env->dataHome() + QStringLiteral("/vocaby-server/client-token"), "server-token\n");
    write(m_env->root() + QStringLiteral("/elsewhere-token"), "elsewhere-token\n");
    if (!userSettings.isEmpty())
        write(m_env->configHome() + QStringLiteral("/vocaby/vocaby.conf"),
              userSettings.replace("ROOT", m_env->root().toUtf8()));
    AppConfig::instance().reload();
    QCOMPARE(AppConfig::instance().clientToken(), expected);
}

QTEST_GUILESS_MAIN(AppConfigTest)
#include "app_config_test.moc"
