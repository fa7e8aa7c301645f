#include "api/api_interface.h"
#include "config/app_config.h"
#include "helpers/store_helper.h"
#include "platform/channels.h"
#include "platform/service_registry.h"
#include "support/store_fixture.h"
#include "support/canned_http_responder.h"
#include "support/isolated_environment.h"
#include "support/memory_preferences_service.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>

using json = nlohmann::ordered_json;
using QStringMap = QMap<QString, QString>;

namespace {
json getAndWait(const QString &path, const QMap<QString, QString> &parameters = {})
{
    std::optional<json> reply;
    ApiInteface::get(path, parameters, nullptr, [&reply](const json &value) { reply = value; });
    if (!QTest::qWaitFor([&reply] { return reply.has_value(); }, 20000))
        return json("no reply");
    return *reply;
}

std::optional<ApiResult> postAndWait(const json &data, const QString &path, bool stopOnError)
{
    std::optional<ApiResult> result;
    ApiInteface::post(data, path, stopOnError, nullptr, [&result](const ApiResult &value) { result = value; });
    QTest::qWaitFor([&result] { return result.has_value(); }, 20000);
    return result;
}
} // namespace

class ApiIntefaceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_env = std::make_unique<IsolatedEnvironment>();
        QVERIFY(loadStore(&m_prefs));
        AppConfig::instance().override("server/base_url", m_http.baseUrl());
        AppConfig::instance().override("server/client_token", "client-token-60");
    }

    void getFailureTable_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray utf8 = "application/json; charset=utf-8";
        QTest::newRow("200 object") << 200 << utf8 << QByteArray(R"({"data":[1,2],"success":true})")
                                    << QByteArray(R"({"data":[1,2],"success":true})");
        QTest::newRow("404 object") << 404 << utf8 << QByteArray(R"({"success":false,"message":"nope"})")
                                    << QByteArray(R"({"success":false,"message":"nope"})");
        QTest::newRow("404 HTML page") << 404 << QByteArray("text/html")
                                       << QByteArray("<html><body>Not Found</body></html>") << QByteArray("{}");
        QTest::newRow("200 not JSON") << 200 << utf8 << QByteArray("hello") << QByteArray("{}");
        QTest::newRow("200 array") << 200 << utf8 << QByteArray("[1,2]") << QByteArray("{}");
        QTest::newRow("500 text") << 500 << utf8 << QByteArray(R"("broken")") << QByteArray("{}");
        QTest::newRow("200 empty body") << 200 << utf8 << QByteArray() << QByteArray("{}");
    }
    void getFailureTable()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        m_http.reply(status, contentType, body);
        const json reply = getAndWait("sets");
        QCOMPARE(QByteArray::fromStdString(reply.dump()), QByteArray::fromStdString(json::parse(expected.toStdString()).dump()));
        QVERIFY(reply.is_object());
    }

    void postFailureTable_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("stopOnError");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected"); // the object's JSON, or the failure text (or its start)
        QTest::newRow("200 object") << 200 << QByteArray(R"({"success":true,"data":"id"})") << true << true
                                    << R"({"success":true,"data":"id"})";
        QTest::newRow("401 message, stop") << 401 << QByteArray(R"({"success":false,"message":"error.login"})")
                                           << true << false << "error.login";
        QTest::newRow("401 empty object, stop") << 401 << QByteArray("{}") << true << false << "error.unknown";
        QTest::newRow("401 null message, stop") << 401 << QByteArray(R"({"message":null})") << true << false
                                                << "error.unknown";
        QTest::newRow("401 message, go on") << 401 << QByteArray(R"({"message":"error.login"})") << false << true
                                            << R"({"message":"error.login"})";
        QTest::newRow("200 not JSON") << 200 << QByteArray("<html>") << true << false << "[json.exception.parse_error";
        QTest::newRow("200 array") << 200 << QByteArray("[]") << true << false
                                   << "type error: the reply is not a JSON object";
        QTest::newRow("500 not JSON, go on") << 500 << QByteArray("Internal error") << false << false
                                             << "[json.exception.parse_error";
        QTest::newRow("500 not JSON, stop") << 500 << QByteArray("Internal error") << true << false
                                            << "[json.exception.parse_error";
    }
    void postFailureTable()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, stopOnError);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        m_http.reply(status, "application/json; charset=utf-8", body);
        const auto result = postAndWait({{"email", "a@b.c"}}, "login", stopOnError);
        QVERIFY(result.has_value());
        QCOMPARE(result->ok(), ok);
        if (ok) {
            QCOMPARE(QString::fromStdString(result->value().dump()), expected);
            QVERIFY(result->error().isEmpty());
        } else {
            QVERIFY2(result->error().startsWith(expected), qPrintable(result->error()));
            QCOMPARE(result->value(), json::object());
        }
    }

    void unreachableServer()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        AppConfig::instance().override("server/base_url", QStringLiteral("http://127.0.0.1:%1/api/").arg(port));
        QCOMPARE(getAndWait("sets"), json::object());
        for (bool stop : {true, false}) {
            const auto result = postAndWait(json::object(), "sets", stop);
            QVERIFY(result.has_value());
            QVERIFY(!result->ok());
            QVERIFY(result->error().contains("refused", Qt::CaseInsensitive));
        }
        AppConfig::instance().override("server/base_url", m_http.baseUrl());
    }

    void charsetOfTheReply_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("expected");
        const QString word = QStringLiteral("سلام é");
        QTest::newRow("utf-8 named") << QByteArray("application/json; charset=utf-8") << word;
        QTest::newRow("UTF-8 quoted") << QByteArray("application/json; charset=\"UTF-8\"") << word;
        QTest::newRow("no charset") << QByteArray("application/json") << QString::fromLatin1(word.toUtf8());
        QTest::newRow("no content type") << QByteArray() << QString::fromLatin1(word.toUtf8());
        QTest::newRow("unknown charset") << QByteArray("application/json; charset=x-unknown-9")
                                         << QString::fromLatin1(word.toUtf8());
    }
    void charsetOfTheReply()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QString, expected);
        m_http.reply(200, contentType, QStringLiteral(R"({"word":"سلام é"})").toUtf8());
        const json reply = getAndWait("words");
        QCOMPARE(QString::fromStdString(reply.value("word", std::string())), expected);
    }

    void fixedHeadersAndBareQuestionMark_data()
    {
        QTest::addColumn<bool>("isPost");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringMap>("parameters");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("GET bare") << false << "sets" << QStringMap() << QByteArray("/api/sets?")
                                  << QByteArray("application/json");
        QTest::newRow("GET parameters") << false << "words"
                                        << QStringMap{{"pageSize", "999999"}, {"q", "a b&c=é"}}
                                        << QByteArray("/api/words?pageSize=999999&q=a%20b%26c%3D%C3%A9")
                                        << QByteArray("application/json");
        QTest::newRow("GET leading slash") << false << "/statistics/42" << QStringMap()
                                           << QByteArray("/api//statistics/42?") << QByteArray("application/json");
        QTest::newRow("POST") << true << "sets/delete/" << QStringMap() << QByteArray("/api/sets/delete/?")
                              << QByteArray("application/json; charset=utf-8");
    }
    void fixedHeadersAndBareQuestionMark()
    {
        QFETCH(bool, isPost);
        QFETCH(QString, path);
        QFETCH(QStringMap, parameters);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, contentType);
        m_http.reply(200, "application/json; charset=utf-8", "{}");
        const qsizetype before = m_http.requests().size();
        const json body = {{"title", "واژه"}, {"is_public", "false"}};
        if (isPost)
            QVERIFY(postAndWait(body, path, true).has_value());
        else
            getAndWait(path, parameters);
        QCOMPARE(m_http.requests().size(), before + 1);
        const auto &request = m_http.requests().last();
        QCOMPARE(request.method, isPost ? QByteArray("POST") : QByteArray("GET"));
        QCOMPARE(request.target, target);
        QCOMPARE(request.headers.value("content-type"), contentType);
        QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer client-token-60"));
        if (isPost)
            QCOMPARE(request.body, QByteArray::fromStdString(body.dump()));
        else
            QVERIFY(request.body.isEmpty());
        // Besides the two fixed headers, only what the HTTP layer itself adds.
        const QList<QByteArray> transport = {"host", "content-length", "connection", "accept-encoding",
                                             "accept-language", "user-agent", "content-type", "authorization"};
        for (const QByteArray &name : request.headerNames)
            QVERIFY2(transport.contains(name), name.constData());
    }

    void sessionTokenReplacesTheClientToken()
    {
        bool saved = false;
        storage().save("session_token", "per-user-session", [&saved](bool) { saved = true; });
        QTRY_VERIFY(saved);
        QVERIFY(!m_prefs.values().contains("session_token"));
        m_http.reply(200, "application/json; charset=utf-8", "{}");
        getAndWait("sets");
        QCOMPARE(m_http.requests().last().headers.value("authorization"), QByteArray("Bearer per-user-session"));

        bool removed = false;
        storage().remove("session_token", [&removed](bool) { removed = true; });
        QTRY_VERIFY(removed);
        getAndWait("sets");
        QCOMPARE(m_http.requests().last().headers.value("authorization"), QByteArray("Bearer client-token-60"));
    }

    void callbackSkippedWhenContextIsGone()
    {
        m_http.reply(200, "application/json; charset=utf-8", "{}");
        const qsizetype before = m_http.requests().size();
        bool called = false;
        auto *context = new QObject;
        ApiInteface::get("sets", context, [&called](const json &) { called = true; });
        ApiInteface::post(json::object(), "sets", context, [&called](const ApiResult &) { called = true; });
        delete context;
        QSignalSpy finished(ApiInteface::instance().network(), &QNetworkAccessManager::finished);
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(m_http.requests().size(), before + 2);
        QVERIFY(!called);
    }

private:
    std::unique_ptr<IsolatedEnvironment> m_env;
    MemoryPreferencesService m_prefs;
    CannedHttpResponder m_http;
};

QTEST_GUILESS_MAIN(ApiIntefaceTest)
#include "api_interface_test.moc"
