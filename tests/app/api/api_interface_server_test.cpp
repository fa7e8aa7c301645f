/*
 * Runs the API client against a real application server started once for the whole run. Two
 * helpers send a GET or a POST and spin the event loop until its callback fires, giving up after
 * ten seconds with a "no reply" failure. The cases check three things. Refused requests come back
 * as failures carrying the server's message key, status and Refused kind. A POST without
 * stopOnError hands back the server's object instead. Registering leads the server to record a
 * mailed link.
 */
#include "api/api_interface.h"
#include "support/isolated_environment.h"
#include "support/test_server.h"

#include <QTest>

using Json = nlohmann::ordered_json;

// The API client against the real application server.
class ApiInterfaceServerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Stops the server that initTestCase started, once all cases have run.
    void cleanupTestCase() { m_server.stop(); }

    void getFailsWithTheServersMessage_data();
    void getFailsWithTheServersMessage();
    void postFailsWithTheServersMessage();
    void postWithoutStopKeepsTheObject();
    void registerReplyIsAnEnvelope();

private:
    ApiResult get(const QString &path, const QMap<QString, QString> &parameters = {});
    ApiResult post(const Json &data, const QString &path, bool stopOnError);

    std::unique_ptr<IsolatedEnvironment> m_environment;
    TestServer m_server;
};

void ApiInterfaceServerTest::initTestCase()
{
    m_environment = std::make_unique<IsolatedEnvironment>();
    QString error;
    // On failure, the message shown is the start error that the server reported.
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

ApiResult ApiInterfaceServerTest::get(const QString &path, const QMap<QString, QString> &parameters)
{
    std::optional<ApiResult> result;
    // The callback's context is this object. qWaitFor spins the event loop, so the reply can
    // arrive while the caller waits.
    ApiInteface::get(path, parameters, this, [&](const ApiResult &value) { result = value; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000))
        return ApiResult::failure("no reply");
    return *result;
}

ApiResult ApiInterfaceServerTest::post(const Json &data, const QString &path, bool stopOnError)
{
    std::optional<ApiResult> result;
    ApiInteface::post(data, path, stopOnError, this, [&](const ApiResult &value) { result = value; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000))
        return ApiResult::failure("no reply");
    return *result;
}

void ApiInterfaceServerTest::getFailsWithTheServersMessage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown path") << "no/such/endpoint" << 404 << "error.notfound";
    // Without a session: the client token alone opens no learner's data.
    QTest::newRow("no session") << "sets" << 401 << "error.unauthorized";
}

void ApiInterfaceServerTest::getFailsWithTheServersMessage()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Both rows send the same oversized page size, and the failure still carries the server's key
    // and status.
    const ApiResult result = get(path, {{"pageSize", "999999"}});
    QVERIFY(!result.ok());
    QCOMPARE(result.error(), message);
    QCOMPARE(result.status(), status);
    QCOMPARE(result.fault().kind, Failure::Kind::Refused);
}

void ApiInterfaceServerTest::postFailsWithTheServersMessage()
{
    // An unknown account with stopOnError set: the server's refusal becomes a failure whose text
    // is its message key.
    const ApiResult result = post({{"email", "nobody@example.org"}, {"password", "wrong-password"}}, "login", true);
    QVERIFY(!result.ok());
    QCOMPARE(result.error(), QStringLiteral("error.login"));
}

void ApiInterfaceServerTest::postWithoutStopKeepsTheObject()
{
    // The same refusal with stopOnError cleared: the call succeeds, and the value is the server's
    // object with success false.
    const ApiResult result = post({{"email", "nobody@example.org"}, {"password", "wrong-password"}}, "login", false);
    QVERIFY(result.ok());
    QCOMPARE(result.value().value("message", std::string()), std::string("error.login"));
    QCOMPARE(result.value().value("success", true), false);
}

void ApiInterfaceServerTest::registerReplyIsAnEnvelope()
{
    const ApiResult result =
        post({{"name", "Ana"}, {"email", "ana@example.org"}, {"password", "long-enough-1"}}, "register", false);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QCOMPARE(result.value().value("success", false), true);
    // QTRY_VERIFY polls, since the mail may be recorded only after the reply arrives.
    QTRY_VERIFY(!m_server.mailedLink("activ").isEmpty());
}

QTEST_MAIN(ApiInterfaceServerTest)
#include "api_interface_server_test.moc"
