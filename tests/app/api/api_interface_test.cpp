/*
 * Drives the API client against a canned HTTP responder that answers every request with one
 * configured status, content type and body, and records each request it gets. The cases check
 * several things: how replies become an ApiResult (the object, or a Failure with text, kind and
 * status), and which message key each failure shows. They also cover refused connections, charset
 * decoding, the request target and headers, and when the session token or the client token is
 * sent. Finally they check list parsing through Words::getAllWords, and that callbacks are dropped
 * once their context object is deleted. The configured reply carries over between cases until one
 * sets another.
 */
#include "api/api_interface.h"
#include "api/words.h"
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
// Registering these types lets them serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Failure::Kind)
Q_DECLARE_METATYPE(Failure)

namespace {
// Sends with no context object, then spins the event loop for up to 20 s. The optional stays empty
// if no callback arrives in time, which is why callers check has_value.
std::optional<ApiResult> getAndWait(const QString &path, const QMap<QString, QString> &parameters = {})
{
    std::optional<ApiResult> result;
    ApiInteface::get(path, parameters, nullptr, [&result](const ApiResult &value) { result = value; });
    QTest::qWaitFor([&result] { return result.has_value(); }, 20000);
    return result;
}

// Same as getAndWait, for a POST. stopOnError decides whether a refused reply becomes a failure or
// is handed back as the object.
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
        // The order matters. The environment comes first, then the store backed by the in-memory
        // preferences. Finally the overrides point every request at the responder and set the
        // token that the Authorization header carries by default.
        m_env = std::make_unique<IsolatedEnvironment>();
        QVERIFY(loadStore(&m_prefs));
        AppConfig::instance().override("server/base_url", m_http.baseUrl());
        AppConfig::instance().override("server/client_token", "client-token-60");
    }

    // GET and POST alike: the reply object, or a failure with its text, kind
    // and status. Without stopOnError a POST yields any JSON object.
    void failureTable_data()
    {
        using Kind = Failure::Kind;
        QTest::addColumn<bool>("isPost");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("stopOnError");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected"); // the object's JSON, or the failure text (or its start)
        QTest::addColumn<Kind>("kind");
        // Each of the eight rows is added twice, once per method under a "GET " or "POST " prefix,
        // so both methods must meet the same expectations.
        for (bool isPost : {false, true}) {
            const char *method = isPost ? "POST " : "GET ";
            // Returns a pointer to the new row, so `*row(...) << ...` can chain the column values.
            auto row = [&](const char *name) { return &QTest::newRow(qPrintable(method + QString(name))); };
            *row("200 object") << isPost << 200 << QByteArray(R"({"success":true,"data":"id"})") << true << true
                               << R"({"success":true,"data":"id"})" << Kind::Data;
            *row("404 message") << isPost << 404 << QByteArray(R"({"success":false,"message":"error.notfound"})")
                                << true << false << "error.notfound" << Kind::Refused;
            *row("400 form")
                << isPost << 400
                << QByteArray(
                       R"({"message":"error.validation","form":{"title":{"value":"","error":"error.field.required","success":false}}})")
                << true << false << "error.field.required" << Kind::Refused;
            *row("401 empty object") << isPost << 401 << QByteArray("{}") << true << false << "error.unknown"
                                     << Kind::Refused;
            *row("401 null message") << isPost << 401 << QByteArray(R"({"message":null})") << true << false
                                     << "error.unknown" << Kind::Refused;
            *row("200 not JSON") << isPost << 200 << QByteArray("<html>") << true << false
                                 << "[json.exception.parse_error" << Kind::Data;
            *row("200 array") << isPost << 200 << QByteArray("[]") << true << false
                              << "type error: the reply is not a JSON object" << Kind::Data;
            *row("500 not JSON") << isPost << 500 << QByteArray("Internal error") << true << false
                                 << "[json.exception.parse_error" << Kind::Data;
        }
        // With stopOnError cleared, a 401 object comes back as a success, and status() still
        // reports 401.
        QTest::newRow("POST 401 message, go on") << true << 401 << QByteArray(R"({"message":"error.login"})") << false
                                                 << true << R"({"message":"error.login"})" << Kind::Data;
        // stopOnError does not help when the body is not JSON: the call still fails.
        QTest::newRow("POST 500 not JSON, go on") << true << 500 << QByteArray("Internal error") << false << false
                                                  << "[json.exception.parse_error" << Kind::Data;
    }
    void failureTable()
    {
        QFETCH(bool, isPost);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, stopOnError);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        QFETCH(Failure::Kind, kind);
        m_http.reply(status, "application/json; charset=utf-8", body);
        // Every POST goes to "login" with a small body, and every GET goes to "sets". Only the
        // canned reply decides the outcome.
        const auto result = isPost ? postAndWait({{"email", "a@b.c"}}, "login", stopOnError) : getAndWait("sets");
        QVERIFY(result.has_value());
        QCOMPARE(result->ok(), ok);
        // The HTTP status comes back on successes and failures alike.
        QCOMPARE(result->status(), status);
        if (ok) {
            QCOMPARE(QString::fromStdString(result->value().dump()), expected);
            QVERIFY(result->error().isEmpty());
        } else {
            // A prefix check is used because the parser's text goes on to describe where parsing
            // failed.
            QVERIFY2(result->error().startsWith(expected), qPrintable(result->error()));
            // A failed result carries an empty object as its value, never the partial reply.
            QCOMPARE(result->value(), json::object());
            QCOMPARE(result->fault().kind, kind);
            QCOMPARE(result->fault().status, status);
        }
    }

    // What the learner is shown for each kind of failure.
    void messageKeys_data()
    {
        using Kind = Failure::Kind;
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("key");
        // A Refused failure whose text is already a key keeps that text as its key.
        QTest::newRow("server key") << Failure{"error.set.notfound", Kind::Refused, 404} << "error.set.notfound";
        // A refused reply with plain server text, such as a gateway page, shows the generic key.
        QTest::newRow("server text") << Failure{"Bad Gateway", Kind::Refused, 502} << "error.unknown";
        // Transport failures show the connection key whatever the system's message says.
        QTest::newRow("transport") << Failure{"Connection refused", Kind::Transport, 0} << "error.connection";
        QTest::newRow("data") << Failure{"[json.exception.parse_error", Kind::Data, 200} << "error.unknown";
        // An ended session shows the server's key, as a refusal with a key does.
        QTest::newRow("session") << Failure{"error.unauthorized", Kind::SessionEnded, 401} << "error.unauthorized";
    }
    void messageKeys()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, key);
        QCOMPARE(failure.messageKey(), key);
    }

    void unreachableServer()
    {
        // Listening on port 0 picks a free port, and closing it at once leaves a port where
        // connections are refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        AppConfig::instance().override("server/base_url", QStringLiteral("http://127.0.0.1:%1/api/").arg(port));
        // GET, POST with stopOnError and POST without it all fail the same way, so stopOnError has
        // no effect on transport failures, whose status is 0.
        for (const auto &result : {getAndWait("sets"), postAndWait(json::object(), "sets", true),
                                   postAndWait(json::object(), "sets", false)}) {
            QVERIFY(result.has_value());
            QVERIFY(!result->ok());
            QVERIFY(result->error().contains("refused", Qt::CaseInsensitive));
            QCOMPARE(result->fault().kind, Failure::Kind::Transport);
            QCOMPARE(result->status(), 0);
        }
        // Restores the responder's address, since later cases share the same configuration.
        AppConfig::instance().override("server/base_url", m_http.baseUrl());
    }

    void charsetOfTheReply_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("expected");
        const QString word = QStringLiteral("سلام é");
        QTest::newRow("utf-8 named") << QByteArray("application/json; charset=utf-8") << word;
        QTest::newRow("UTF-8 quoted") << QByteArray("application/json; charset=\"UTF-8\"") << word;
        // Without a usable charset the bytes are read as ISO-8859-1. The UTF-8 bytes C3 A9 of "é"
        // become the two characters "Ã©", and the expected value is built the same way.
        QTest::newRow("no charset") << QByteArray("application/json") << QString::fromLatin1(word.toUtf8());
        QTest::newRow("no content type") << QByteArray() << QString::fromLatin1(word.toUtf8());
        QTest::newRow("unknown charset") << QByteArray("application/json; charset=x-unknown-9")
                                         << QString::fromLatin1(word.toUtf8());
    }
    void charsetOfTheReply()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QString, expected);
        // The body is always UTF-8 bytes; only the declared content type differs between rows.
        m_http.reply(200, contentType, QStringLiteral(R"({"word":"سلام é"})").toUtf8());
        const auto reply = getAndWait("words");
        QVERIFY(reply && reply->ok());
        QCOMPARE(QString::fromStdString(reply->value().value("word", std::string())), expected);
    }

    void fixedHeadersAndBareQuestionMark_data()
    {
        QTest::addColumn<bool>("isPost");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringMap>("parameters");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("contentType");
        // Even with no parameters the target ends in "?".
        QTest::newRow("GET bare") << false << "sets" << QStringMap() << QByteArray("/api/sets?")
                                  << QByteArray("application/json");
        // Parameters come out in key order and percent-encoded as UTF-8: space is %20, '&' is %26,
        // '=' is %3D and "é" is %C3%A9.
        QTest::newRow("GET parameters") << false << "words" << QStringMap{{"pageSize", "999999"}, {"q", "a b&c=é"}}
                                        << QByteArray("/api/words?pageSize=999999&q=a%20b%26c%3D%C3%A9")
                                        << QByteArray("application/json");
        // A leading slash in the path is kept, which gives two slashes after the base path.
        QTest::newRow("GET leading slash") << false << "/statistics/42" << QStringMap()
                                           << QByteArray("/api//statistics/42?") << QByteArray("application/json");
        // POST targets also end in "?", and the content type of a POST names its charset.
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
        // Counting before and after shows that exactly one request was sent.
        const qsizetype before = m_http.requests().size();
        // The non-ASCII title checks that a POST body is exactly body.dump(), byte for byte.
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
        const QList<QByteArray> transport = {
            "host",       "content-length", "connection",   "accept-encoding", "accept-language",
            "user-agent", "content-type",   "authorization"};
        // Header names are compared in lower case against the list, so any extra header fails the
        // case and is named in the message.
        for (const QByteArray &name : request.headerNames)
            QVERIFY2(transport.contains(name), name.constData());
    }

    void sessionTokenReplacesTheClientToken()
    {
        bool saved = false;
        // Saving is asynchronous, and QTRY_VERIFY waits for its callback before a request reads
        // the token.
        storage().save("session_token", "per-user-session", [&saved](bool) { saved = true; });
        QTRY_VERIFY(saved);
        // The session token is not kept among the in-memory preferences.
        QVERIFY(!m_prefs.values().contains("session_token"));
        m_http.reply(200, "application/json; charset=utf-8", "{}");
        getAndWait("sets");
        QCOMPARE(m_http.requests().last().headers.value("authorization"), QByteArray("Bearer per-user-session"));

        // Account requests made before sign-in carry the client token all the same.
        bool answered = false;
        // Credentials::Client forces the client token even though a session token is stored.
        ApiInteface::post(
            json::object(), "login", false, nullptr, [&answered](const ApiResult &) { answered = true; },
            ApiInteface::Credentials::Client);
        QTRY_VERIFY(answered);
        QCOMPARE(m_http.requests().last().headers.value("authorization"), QByteArray("Bearer client-token-60"));

        // A refused session token is reported once per request, with that token.
        QSignalSpy refused(&ApiInteface::instance(), &ApiInteface::sessionRefused);
        // With a session token stored, a 401 ends the session for GET and for POST without
        // stopOnError alike.
        m_http.reply(401, "application/json; charset=utf-8", R"({"success":false,"message":"error.unauthorized"})");
        const auto get = getAndWait("sets");
        const auto post = postAndWait(json::object(), "user/language/1", false);
        for (const auto &result : {get, post}) {
            QVERIFY(result && !result->ok());
            QCOMPARE(result->fault().kind, Failure::Kind::SessionEnded);
        }
        // Exactly one signal per refused request, and its first argument is the token that was
        // refused.
        QCOMPARE(refused.size(), 2);
        QCOMPARE(refused.first().first().toString(), QStringLiteral("per-user-session"));

        bool removed = false;
        storage().remove("session_token", [&removed](bool) { removed = true; });
        QTRY_VERIFY(removed);
        // Without a session the same refusal is an ordinary one.
        const auto guest = getAndWait("sets");
        QCOMPARE(m_http.requests().last().headers.value("authorization"), QByteArray("Bearer client-token-60"));
        QVERIFY(guest && !guest->ok());
        QCOMPARE(guest->fault().kind, Failure::Kind::Refused);
        QCOMPARE(refused.size(), 2);
    }

    // A long list (read off the UI thread, straight from the body where it
    // can be) comes out as get() and the list's parser make it: each charset,
    // a body the fast reader leaves alone, and failures.
    void listReplies_data()
    {
        using Kind = Failure::Kind;
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("words"); // the words' texts, when the list is read
        QTest::addColumn<QString>("failure");   // else the start of the failure text
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("failureStatus"); // a record's failure has none
        const QString word = QStringLiteral("سلام é");
        // A one-element list whose word text is filled in by arg, so every charset row sends the
        // same bytes.
        const QByteArray list = (QStringLiteral(R"({"data":[{"_id":"a","from":"en","to":"fa","set_id":"s",)"
                                                R"("word":"%1","meaning":"m","image":""}]})")
                                     .arg(word))
                                    .toUtf8();
        const QByteArray utf8 = "application/json; charset=utf-8";
        QTest::newRow("utf-8") << 200 << utf8 << list << QStringList{word} << QString() << Kind::Data << 0;
        QTest::newRow("UTF-8 quoted") << 200 << QByteArray("application/json; charset=\"UTF-8\"") << list
                                      << QStringList{word} << QString() << Kind::Data << 0;
        // As with get(), a missing charset means ISO-8859-1, so the expected text is the UTF-8
        // bytes read as Latin-1.
        QTest::newRow("no charset: ISO-8859-1")
            << 200 << QByteArray("application/json") << list << QStringList{QString::fromLatin1(word.toUtf8())}
            << QString() << Kind::Data << 0;
        // The byte 0xFF is not valid UTF-8 and comes out as U+FFFD instead of failing the list.
        QTest::newRow("ill-formed UTF-8 replaced")
            << 200 << utf8
            << QByteArray(R"({"data":[{"_id":"a","from":"en","to":"fa","set_id":"s","word":"a)"
                          "\xff"
                          R"(","meaning":"m","image":""}]})")
            << QStringList{QStringLiteral("a\uFFFD")} << QString() << Kind::Data << 0;
        // When a member appears twice, the last value wins, so the word is "v".
        QTest::newRow("member twice") << 200 << utf8
                                      << QByteArray(R"({"data":[{"_id":"a","from":"en","to":"fa","set_id":"s",)"
                                                    R"("word":"w","word":"v","meaning":"m","image":""}]})")
                                      << QStringList{"v"} << QString() << Kind::Data << 0;
        // A reply with no data member is an empty list, not a failure.
        QTest::newRow("no data") << 200 << utf8 << QByteArray(R"({"success":true})") << QStringList() << QString()
                                 << Kind::Data << 0;
        // A record missing members fails with its index and the first missing member, and with
        // status 0.
        QTest::newRow("a broken word") << 200 << utf8 << QByteArray(R"({"data":[{"_id":"a"}]})") << QStringList()
                                       << R"(element 0: word: member "from" is missing)" << Kind::Data << 0;
        // A body that is not JSON fails with the HTTP status, unlike a broken record.
        QTest::newRow("not JSON") << 200 << utf8 << QByteArray("<html>") << QStringList()
                                  << "[json.exception.parse_error" << Kind::Data << 200;
        QTest::newRow("refused") << 404 << utf8 << QByteArray(R"({"success":false,"message":"error.set.notfound"})")
                                 << QStringList() << "error.set.notfound" << Kind::Refused << 404;
    }
    void listReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, words);
        QFETCH(QString, failure);
        QFETCH(Failure::Kind, kind);
        QFETCH(int, failureStatus);
        m_http.reply(status, contentType, body);
        std::optional<ParseResult<QList<WordModel>>> result;
        // The callback may run only after the list has been read elsewhere, so the result is
        // polled with QTRY_VERIFY below.
        Words::getAllWords({{"set_id", "s"}}, nullptr, [&](const ParseResult<QList<WordModel>> &r) { result = r; });
        QTRY_VERIFY(result.has_value());
        if (failure.isEmpty()) {
            QVERIFY2(result->ok(), qPrintable(result->error()));
            QStringList texts;
            for (const WordModel &w : result->value())
                texts.append(w.word);
            QCOMPARE(texts, words);
        } else {
            QVERIFY(!result->ok());
            QVERIFY2(result->error().startsWith(failure), qPrintable(result->error()));
            QCOMPARE(result->fault().kind, kind);
            QCOMPARE(result->fault().status, failureStatus);
        }
    }

    void callbackSkippedWhenContextIsGone()
    {
        m_http.reply(200, "application/json; charset=utf-8", "{}");
        const qsizetype before = m_http.requests().size();
        bool called = false;
        // Created on the heap so it can be deleted while its three requests are still in flight.
        auto *context = new QObject;
        ApiInteface::get("sets", context, [&called](const ApiResult &) { called = true; });
        ApiInteface::post(json::object(), "sets", context, [&called](const ApiResult &) { called = true; });
        Words::getAllWords({}, context, [&called](const auto &) { called = true; });
        // Deleted before the event loop runs again, so no reply can reach a callback first.
        delete context;
        QSignalSpy finished(ApiInteface::instance().network(), &QNetworkAccessManager::finished);
        // Waiting for three finished replies shows that the requests completed even though their
        // callbacks are dropped.
        QTRY_COMPARE(finished.size(), 3);
        QCOMPARE(m_http.requests().size(), before + 3);
        // The list is read on another thread first: its callback would come later.
        bool listed = false;
        // Once this later list call has answered, a callback still owed to the deleted context
        // would already have run.
        Words::getAllWords({}, nullptr, [&listed](const auto &) { listed = true; });
        QTRY_VERIFY(listed);
        QVERIFY(!called);
    }

private:
    // Owned for the whole run so the environment stays in place for every case.
    std::unique_ptr<IsolatedEnvironment> m_env;
    // The in-memory preferences that loadStore receives in initTestCase.
    MemoryPreferencesService m_prefs;
    // Answers every request with the last reply() it was given and keeps all requests for
    // inspection.
    CannedHttpResponder m_http;
};

// Runs the cases without a GUI application, but with an event loop for the network replies and
// waits.
QTEST_GUILESS_MAIN(ApiIntefaceTest)
#include "api_interface_test.moc"
