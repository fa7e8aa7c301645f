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
    void cleanupTestCase() { m_server.stop(); }

    void getOfUnknownPathYieldsTheServersObject();
    void getWithoutSessionYieldsTheRefusal();
    void postFailsWithTheServersMessage();
    void postWithoutStopKeepsTheObject();
    void registerReplyIsAnEnvelope();

private:
    Json get(const QString &path, const QMap<QString, QString> &parameters = {});
    ApiResult post(const Json &data, const QString &path, bool stopOnError);

    std::unique_ptr<IsolatedEnvironment> m_environment;
    TestServer m_server;
};

void ApiInterfaceServerTest::initTestCase()
{
    m_environment = std::make_unique<IsolatedEnvironment>();
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

Json ApiInterfaceServerTest::get(const QString &path, const QMap<QString, QString> &parameters)
{
    std::optional<Json> reply;
    ApiInteface::get(path, parameters, this, [&](const Json &value) { reply = value; });
    if (!QTest::qWaitFor([&] { return reply.has_value(); }, 10000))
        return Json("no reply");
    return *reply;
}

ApiResult ApiInterfaceServerTest::post(const Json &data, const QString &path, bool stopOnError)
{
    std::optional<ApiResult> result;
    ApiInteface::post(data, path, stopOnError, this, [&](const ApiResult &value) { result = value; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000))
        return ApiResult::failure("no reply");
    return *result;
}

void ApiInterfaceServerTest::getOfUnknownPathYieldsTheServersObject()
{
    const Json reply = get("no/such/endpoint");
    QVERIFY(reply.is_object());
    QCOMPARE(reply.value("success", true), false);
    QVERIFY(!reply.value("message", std::string()).empty());
}

void ApiInterfaceServerTest::getWithoutSessionYieldsTheRefusal()
{
    const Json reply = get("sets", {{"pageSize", "999999"}});
    QVERIFY(reply.is_object());
    QVERIFY(!reply.contains("data"));
    QCOMPARE(reply.value("success", true), false);
}

void ApiInterfaceServerTest::postFailsWithTheServersMessage()
{
    const ApiResult result = post({{"email", "nobody@example.org"}, {"password", "wrong-password"}}, "login", true);
    QVERIFY(!result.ok());
    QCOMPARE(result.error(), QStringLiteral("error.login"));
}

void ApiInterfaceServerTest::postWithoutStopKeepsTheObject()
{
    const ApiResult result = post({{"email", "nobody@example.org"}, {"password", "wrong-password"}}, "login", false);
    QVERIFY(result.ok());
    QCOMPARE(result.value().value("message", std::string()), std::string("error.login"));
    QCOMPARE(result.value().value("success", true), false);
}

void ApiInterfaceServerTest::registerReplyIsAnEnvelope()
{
    const ApiResult result = post({{"name", "Ana"}, {"email", "ana@example.org"}, {"password", "long-enough-1"}},
                                  "register", false);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QCOMPARE(result.value().value("success", false), true);
    QTRY_VERIFY(!m_server.mailedLink("activ").isEmpty());
}

QTEST_MAIN(ApiInterfaceServerTest)
#include "api_interface_server_test.moc"
