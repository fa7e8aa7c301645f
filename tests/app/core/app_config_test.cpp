/*
 * Checks AppConfig's client token and service addresses against settings files written into an
 * isolated environment. Each row writes its files, calls reload() on the singleton and reads the
 * result. cleanup() deletes every file a row may write and reloads again, so no row sees what the
 * row before it left. The matching environment variables are cleared once at start, so values from
 * the shell can't reach any row.
 */
#include "config/app_config.h"
#include "support/isolated_environment.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

// Where the client token comes from: the settings, else the token file, whose
// default is the one a personal vocaby-server writes in its default data folder.
// The services' addresses: as set, else the server's own, following base_url.
class AppConfigTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void clientToken_data();
    void clientToken();
    void serviceAddresses_data();
    void serviceAddresses();

private:
    void write(const QString &path, const QByteArray &text);
    // Made once in initTestCase and kept for the whole run; every file path below is built from
    // its folders.
    std::unique_ptr<IsolatedEnvironment> m_env;
};

void AppConfigTest::initTestCase()
{
    m_env = std::make_unique<IsolatedEnvironment>();
    // Cleared after the environment is made and before any row runs, so no row depends on the
    // shell it was started from.
    qunsetenv("VOCABY_SERVER_CLIENT_TOKEN");
    qunsetenv("VOCABY_SERVER_CLIENT_TOKEN_FILE");
    for (const char *name :
         {"VOCABY_SERVER_BASE_URL", "VOCABY_SERVICES_DICTIONARY_URL", "VOCABY_SERVICES_IMAGE_SEARCH_URL",
          "VOCABY_SERVICES_PRIVACY_URL", "VOCABY_SERVICES_SERVER_ICON_URL", "VOCABY_SERVICES_PUSH_URL"})
        qunsetenv(name);
}

void AppConfigTest::cleanup()
{
    QFile::remove(m_env->configHome() + QStringLiteral("/vocaby/vocaby.conf"));
    QFile::remove(m_env->dataHome() + QStringLiteral("/vocaby-server/client-token"));
    QFile::remove(m_env->root() + QStringLiteral("/elsewhere-token"));
    // Reloading after the removal leaves the singleton holding what an empty environment gives,
    // not what the last row read.
    AppConfig::instance().reload();
}

void AppConfigTest::write(const QString &path, const QByteArray &text)
{
    // Makes the parent folders first, so nested paths such as vocaby-server/client-token can be
    // written without preparing any folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QVERIFY returns only from this helper, so a failed open marks the test failed while the
    // calling test still runs on.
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
    // The elsewhere-token file is written in every row, yet this row expects no token: that file
    // counts only when the settings name it.
    QTest::newRow("no settings and no server: no token") << QByteArray() << false << QString();
    QTest::newRow("a token file named in the user's settings")
        << QByteArray("[server]\nclient_token_file=ROOT/elsewhere-token\n") << true
        << QStringLiteral("elsewhere-token");
    // The spaces around settings-token are expected to be trimmed, and the file named on the next
    // line is not used.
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

void AppConfigTest::serviceAddresses_data()
{
    QTest::addColumn<QByteArray>("userSettings");
    QTest::addColumn<QStringList>("expected"); // dictionary, image search, privacy, icon, push

    QTest::newRow("the shipped settings: the personal server and its push port")
        << QByteArray()
        << QStringList{"http://127.0.0.1:8321/", "http://127.0.0.1:8321/", "http://127.0.0.1:8321/privacy",
                       "http://127.0.0.1:8321/icon.png", "ws://127.0.0.1:8322/push"};
    // With https the push address turns to wss, and the api/ segment is dropped so every service
    // sits at the host's root.
    QTest::newRow("a school's server behind a balancer on https")
        << QByteArray("[server]\nbase_url=https://vocaby.school.example/api/\n")
        << QStringList{"https://vocaby.school.example/", "https://vocaby.school.example/",
                       "https://vocaby.school.example/privacy", "https://vocaby.school.example/icon.png",
                       "wss://vocaby.school.example/push"};
    // Without a trailing slash the last segment api is still dropped, while the vocaby path above
    // it stays.
    QTest::newRow("a server below a path, its api without the slash")
        << QByteArray("[server]\nbase_url=http://example.org/vocaby/api\n")
        << QStringList{"http://example.org/vocaby/", "http://example.org/vocaby/", "http://example.org/vocaby/privacy",
                       "http://example.org/vocaby/icon.png", "ws://example.org/vocaby/push"};
    // Only the two services given keep their own addresses; image search, privacy and icon still
    // follow base_url with api/ dropped.
    QTest::newRow("services set one by one keep their own addresses")
        << QByteArray("[server]\nbase_url=http://10.0.0.5:9000/api/\n[services]\ndictionary_url=https://dict.example/\n"
                      "push_url=ws://10.0.0.5:9000/push\n")
        << QStringList{"https://dict.example/", "http://10.0.0.5:9000/", "http://10.0.0.5:9000/privacy",
                       "http://10.0.0.5:9000/icon.png", "ws://10.0.0.5:9000/push"};
    // An unusable base gives five empty strings rather than the shipped defaults.
    QTest::newRow("no usable base address: no service")
        << QByteArray("[server]\nbase_url=not an address\n") << QStringList{"", "", "", "", ""};
}

void AppConfigTest::serviceAddresses()
{
    QFETCH(QByteArray, userSettings);
    QFETCH(QStringList, expected);

    if (!userSettings.isEmpty())
        write(m_env->configHome() + QStringLiteral("/vocaby/vocaby.conf"), userSettings);
    AppConfig::instance().reload();
    const AppConfig &config = AppConfig::instance();
    QCOMPARE((QStringList{config.dictionaryUrl(), config.imageSearchUrl(), config.privacyUrl(), config.serverIconUrl(),
                          config.pushUrl()}),
             expected);
}

QTEST_GUILESS_MAIN(AppConfigTest)
#include "app_config_test.moc"
