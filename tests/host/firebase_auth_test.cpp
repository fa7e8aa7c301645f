/*
 * Tests FirebaseAuth against a local HttpResponder that stands in for the identity endpoints, with
 * AppConfig overrides pointing the auth and token base URLs at it. Each test builds a responder
 * whose handler picks a reply by request path, runs configure, and only then builds a
 * FirebaseAuth. It then calls sign-in or token methods whose callbacks fill a std::optional, and
 * QTRY_VERIFY spins the event loop until that optional is set. The checks cover the outgoing
 * request shape, the parsed user, token caching and refresh, sign-out, and how HTTP statuses and
 * error bodies map to result codes. cleanup drops the overrides after every test so none reach the
 * next one.
 */
#include "services/firebase_auth.h"

#include "config/app_config.h"
#include "http_responder.h"

#include <nlohmann/json.hpp>

#include <QSignalSpy>
#include <QtTest>

#include <optional>

using nlohmann::json;

namespace {

// Canned signInWithIdp success body, and the values the sign-in test compares against. expiresIn
// is the string "3600" seconds, which is why the test expects an expiry more than 3500 seconds
// ahead.
QByteArray signInReply()
{
    return QByteArray::fromStdString(json{
        {"federatedId", "https://accounts.google.com/1234"},
        {"providerId", "google.com"},
        {"localId", "uid-42"},
        {"email", "learner@example.org"},
        {"emailVerified", true},
        {"displayName", "Ada Learner"},
        {"photoUrl", "https://example.org/ada.png"},
        {"idToken", "id-token-1"},
        {"refreshToken", "refresh-1"},
        {"expiresIn", "3600"},
    }
                                         .dump());
}

// Canned accounts:lookup body. createdAt and lastLoginAt are millisecond epoch strings, checked
// with fromMSecsSinceEpoch in UTC. phoneNumber appears only here, so finding it on the user shows
// the lookup reply was merged into the sign-in result.
QByteArray lookupReply()
{
    return QByteArray::fromStdString(json{
        {"users",
         json::array({json{
             {"localId", "uid-42"},
             {"createdAt", "1700000000123"},
             {"lastLoginAt", "1700000500456"},
             {"phoneNumber", "+15550100"},
         }})},
    }
                                         .dump());
}

// Error envelope with code 400 and the message given twice, at the top level and in errors[0],
// next to a reason. The reason defaults to "invalid"; only the bad-key row passes "keyInvalid".
QByteArray errorReply(const char *message, const char *reason = "invalid")
{
    return QByteArray::fromStdString(json{
        {"error",
         {{"code", 400},
          {"message", message},
          {"errors", json::array({json{{"message", message}, {"reason", reason}}})}}},
    }
                                         .dump());
}

} // namespace

class FirebaseAuthTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test slot, so an empty api key or a responder URL set by one test cannot
    // reach the next.
    void cleanup() { AppConfig::instance().clearOverrides(); }

    // The responder would answer 200 to anything, so an empty requests() list afterwards proves
    // that neither call reached the network when the api key is empty.
    void unconfiguredEveryCallFails()
    {
        HttpResponder responder([](const HttpRequest &) { return HttpReply{200, signInReply()}; });
        configure(responder, QString());
        FirebaseAuth auth;
        QVERIFY(!auth.isConfigured());

        std::optional<FirebaseAuthResult> signIn, token;
        auth.signInWithCredential(QStringLiteral("google.com"), QStringLiteral("id"), QStringLiteral("access"),
                                  [&](const FirebaseAuthResult &r) { signIn = r; });
        auth.getIdToken(true, [&](const FirebaseAuthResult &r) { token = r; });
        QVERIFY(!signIn && !token); // never inside the call
        // Both callbacks must arrive later from the event loop, and each must carry the
        // not-configured code and a message naming the api_key setting.
        QTRY_VERIFY(signIn && token);
        for (const FirebaseAuthResult &r : {*signIn, *token}) {
            QVERIFY(!r.ok);
            QCOMPARE(r.code, QStringLiteral("not-configured"));
            QVERIFY(r.message.contains(QStringLiteral("api_key")));
        }
        QVERIFY(responder.requests().isEmpty());
        QVERIFY(!auth.hasCurrentUser());
    }

    // A successful sign-in makes exactly two requests in order: signInWithIdp, then
    // accounts:lookup using the id token from the first reply. The user is built from both
    // replies.
    void signInSendsTheCredentialAndReadsTheUser()
    {
        HttpResponder responder([](const HttpRequest &request) {
            if (request.url().path() == QLatin1String("/v1/accounts:signInWithIdp"))
                return HttpReply{200, signInReply()};
            if (request.url().path() == QLatin1String("/v1/accounts:lookup"))
                return HttpReply{200, lookupReply()};
            return HttpReply{404, errorReply("NOT_FOUND")};
        });
        configure(responder, QStringLiteral("test-key"));
        FirebaseAuth auth;
        QSignalSpy changed(&auth, &FirebaseAuthService::userChanged);

        std::optional<FirebaseAuthResult> result;
        // Tokens with characters that a form body must escape.
        auth.signInWithCredential(QStringLiteral("google.com"), QStringLiteral("id+tok/en=="),
                                  QStringLiteral("acc&ess token"), [&](const FirebaseAuthResult &r) { result = r; });
        QTRY_VERIFY(result);
        QVERIFY2(result->ok, qPrintable(result->message));

        // Index 0 is signInWithIdp and index 1 is the lookup; any extra request, such as a token
        // refresh, would break this count.
        QCOMPARE(responder.requests().size(), 2);
        const HttpRequest &request = responder.requests().at(0);
        QCOMPARE(request.method, QByteArray("POST"));
        // The api key travels as the "key" query parameter, while the body is JSON.
        QCOMPARE(QUrlQuery(request.url()).queryItemValue(QStringLiteral("key")), QStringLiteral("test-key"));
        QVERIFY(request.headers.value("content-type").startsWith("application/json"));
        const json body = json::parse(request.body.toStdString());
        QCOMPARE(body["returnSecureToken"], json(true));
        QCOMPARE(body["returnIdpCredential"], json(true));
        QVERIFY(body["requestUri"].is_string());
        // postBody is a form-encoded string nested inside the JSON body. If "&" in the access
        // token were left unescaped, the value would split into "acc" and a stray "ess token" item
        // and the comparison would fail.
        const QUrlQuery postBody(QString::fromStdString(body["postBody"].get<std::string>()));
        QCOMPARE(postBody.queryItemValue(QStringLiteral("id_token"), QUrl::FullyDecoded),
                 QStringLiteral("id+tok/en=="));
        QCOMPARE(postBody.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded),
                 QStringLiteral("acc&ess token"));
        QCOMPARE(postBody.queryItemValue(QStringLiteral("providerId")), QStringLiteral("google.com"));
        const json lookup = json::parse(responder.requests().at(1).body.toStdString());
        QCOMPARE(lookup["idToken"], json("id-token-1"));

        const FirebaseUser &user = result->user;
        QCOMPARE(user.uid, QStringLiteral("uid-42"));
        QCOMPARE(user.email, QStringLiteral("learner@example.org"));
        QCOMPARE(user.displayName, QStringLiteral("Ada Learner"));
        QCOMPARE(user.photoUrl, QStringLiteral("https://example.org/ada.png"));
        QCOMPARE(user.phoneNumber, QStringLiteral("+15550100"));
        QCOMPARE(user.providerId, QStringLiteral("google.com"));
        QCOMPARE(user.refreshToken, QStringLiteral("refresh-1"));
        QVERIFY(user.emailVerified);
        QVERIFY(!user.isAnonymous);
        // Both times come only from the lookup reply; refreshRefusedMeansSignInAgain shows they
        // stay invalid when the lookup fails.
        QCOMPARE(user.creationTime, QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC));
        QCOMPARE(user.lastSignInTime, QDateTime::fromMSecsSinceEpoch(1700000500456, Qt::UTC));
        QCOMPARE(result->idToken, QStringLiteral("id-token-1"));
        // expiresIn 3600 should place the expiry about an hour ahead; the 3500 second threshold
        // leaves 100 seconds of slack for a slow run.
        QVERIFY(result->idTokenExpiresAt > QDateTime::currentDateTimeUtc().addSecs(3500));

        QVERIFY(auth.hasCurrentUser());
        QCOMPARE(auth.currentUser().uid, QStringLiteral("uid-42"));
        // userChanged must fire once for the whole sign-in, not once per request.
        QCOMPARE(changed.size(), 1);
    }

    // Covers both branches of getIdToken. With false it returns the cached token and sends
    // nothing; with true it posts a refresh grant to the token endpoint and stores the new tokens.
    // After signOut there is no user to serve.
    void idTokenIsCachedAndRefreshedOnDemand()
    {
        HttpResponder responder([](const HttpRequest &request) {
            if (request.url().path() == QLatin1String("/v1/accounts:signInWithIdp"))
                return HttpReply{200, signInReply()};
            if (request.url().path() == QLatin1String("/v1/accounts:lookup"))
                return HttpReply{200, lookupReply()};
            // The token endpoint sits under the st/ base that configure sets, and replies with
            // snake_case fields, unlike the v1 replies.
            if (request.url().path() == QLatin1String("/st/token"))
                return HttpReply{200,
                                 QByteArray::fromStdString(json{
                                     {"id_token", "id-token-2"},
                                     {"refresh_token", "refresh-2"},
                                     {"expires_in", "3600"},
                                     {"token_type", "Bearer"},
                                     {"user_id", "uid-42"}}.dump())};
            return HttpReply{404, errorReply("NOT_FOUND")};
        });
        configure(responder, QStringLiteral("test-key"));
        FirebaseAuth auth;
        signIn(auth);

        std::optional<FirebaseAuthResult> cached;
        auth.getIdToken(false, [&](const FirebaseAuthResult &r) { cached = r; });
        QTRY_VERIFY(cached);
        QVERIFY(cached->ok);
        QCOMPARE(cached->idToken, QStringLiteral("id-token-1"));
        // Still the two requests from the signIn helper, so the cached token was served without
        // touching the network.
        QCOMPARE(responder.requests().size(), 2); // nothing sent

        std::optional<FirebaseAuthResult> refreshed;
        auth.getIdToken(true, [&](const FirebaseAuthResult &r) { refreshed = r; });
        QTRY_VERIFY(refreshed);
        QVERIFY2(refreshed->ok, qPrintable(refreshed->message));
        QCOMPARE(refreshed->idToken, QStringLiteral("id-token-2"));
        const HttpRequest &request = responder.requests().last();
        QCOMPARE(QUrlQuery(request.url()).queryItemValue(QStringLiteral("key")), QStringLiteral("test-key"));
        // Unlike the v1 calls, the refresh is form-encoded; formValue reads fields from that body.
        QVERIFY(request.headers.value("content-type").startsWith("application/x-www-form-urlencoded"));
        QCOMPARE(request.formValue(QStringLiteral("grant_type")), QStringLiteral("refresh_token"));
        QCOMPARE(request.formValue(QStringLiteral("refresh_token")), QStringLiteral("refresh-1"));
        // The refresh token from the refresh reply replaces the one stored at sign-in.
        QCOMPARE(auth.currentUser().refreshToken, QStringLiteral("refresh-2"));

        auth.signOut();
        // signOut clears the user at once, without waiting for the event loop.
        QVERIFY(!auth.hasCurrentUser());
        std::optional<FirebaseAuthResult> afterSignOut;
        // Even a non-forced request fails once no user is signed in, because the cached token goes
        // with the user.
        auth.getIdToken(false, [&](const FirebaseAuthResult &r) { afterSignOut = r; });
        QTRY_VERIFY(afterSignOut);
        QVERIFY(!afterSignOut->ok);
        QCOMPARE(afterSignOut->code, QStringLiteral("no-current-user"));
    }

    // A failing lookup does not undo the sign-in, which keeps its user but no creation time. A
    // refresh refused with TOKEN_EXPIRED then maps to user-token-expired and carries no token.
    void refreshRefusedMeansSignInAgain()
    {
        HttpResponder responder([](const HttpRequest &request) {
            if (request.url().path() == QLatin1String("/v1/accounts:signInWithIdp"))
                return HttpReply{200, signInReply()};
            if (request.url().path() == QLatin1String("/v1/accounts:lookup"))
                return HttpReply{500, "oops"}; // the sign-in stands without the times
            // Every other path, the token endpoint included, gets TOKEN_EXPIRED.
            return HttpReply{400, errorReply("TOKEN_EXPIRED")};
        });
        configure(responder, QStringLiteral("test-key"));
        FirebaseAuth auth;
        const FirebaseAuthResult first = signIn(auth);
        QVERIFY(!first.user.creationTime.isValid());

        std::optional<FirebaseAuthResult> result;
        auth.getIdToken(true, [&](const FirebaseAuthResult &r) { result = r; });
        QTRY_VERIFY(result);
        QVERIFY(!result->ok);
        QCOMPARE(result->code, QStringLiteral("user-token-expired"));
        QVERIFY(result->idToken.isEmpty());
    }

    // Each row gives an HTTP status, a reply body and the code expected from the sign-in. The
    // first row shows a message with trailing detail after the error word still maps to a known
    // code. The bad-key row uses a prose message with reason keyInvalid. Unknown words, a non-JSON
    // 502 page, an unparsable 200 and a 200 with no user all fall back to internal-error.
    void failuresAreMapped_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::newRow("refused credential")
            << 400 << errorReply("INVALID_IDP_RESPONSE : Invalid Idp Response") << QStringLiteral("invalid-credential");
        QTest::newRow("disabled") << 400 << errorReply("USER_DISABLED") << QStringLiteral("user-disabled");
        QTest::newRow("provider off") << 400 << errorReply("OPERATION_NOT_ALLOWED")
                                      << QStringLiteral("operation-not-allowed");
        QTest::newRow("bad key") << 400 << errorReply("API key not valid. Please pass a valid API key.", "keyInvalid")
                                 << QStringLiteral("invalid-api-key");
        QTest::newRow("throttled") << 400 << errorReply("TOO_MANY_ATTEMPTS_TRY_LATER")
                                   << QStringLiteral("too-many-requests");
        QTest::newRow("unknown word") << 400 << errorReply("SOMETHING_NEW") << QStringLiteral("internal-error");
        QTest::newRow("server error page")
            << 502 << QByteArray("<html>bad gateway</html>") << QStringLiteral("internal-error");
        QTest::newRow("unreadable success") << 200 << QByteArray("not json") << QStringLiteral("internal-error");
        QTest::newRow("success without user") << 200 << QByteArray("{}") << QStringLiteral("internal-error");
    }

    void failuresAreMapped()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        // The handler captures the QFETCH locals by reference. This holds because the responder is
        // declared after them and is destroyed first, at the end of the same scope.
        HttpResponder responder([&](const HttpRequest &) { return HttpReply{status, body}; });
        configure(responder, QStringLiteral("test-key"));
        FirebaseAuth auth;
        std::optional<FirebaseAuthResult> result;
        // The empty access token shows that a sign-in with only an id token is accepted as a
        // request; each row's reply alone decides the outcome.
        auth.signInWithCredential(QStringLiteral("google.com"), QStringLiteral("id"), QString(),
                                  [&](const FirebaseAuthResult &r) { result = r; });
        QTRY_VERIFY(result);
        QVERIFY(!result->ok);
        QCOMPARE(result->code, code);
        // Every mapped failure must still carry a readable message and leave no user signed in.
        QVERIFY(!result->message.isEmpty());
        QVERIFY(!auth.hasCurrentUser());
    }

    // Checks that a connection refused by the host becomes network-request-failed, rather than an
    // HTTP-derived code.
    void unreachableServiceIsANetworkFailure()
    {
        quint16 closedPort = 0;
        {
            // Listening on port 0 makes the system pick a free port; the probe closes it when it
            // leaves scope, so a later connection to that port is refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            closedPort = probe.serverPort();
        }
        // Overrides are set directly because there is no responder to pass to configure. No token
        // URL is needed, since only sign-in is called.
        AppConfig::instance().override(QStringLiteral("firebase/api_key"), QStringLiteral("test-key"));
        AppConfig::instance().override(QStringLiteral("firebase/auth_url"),
                                       QStringLiteral("http://127.0.0.1:%1/v1/").arg(closedPort));
        FirebaseAuth auth;
        std::optional<FirebaseAuthResult> result;
        auth.signInWithCredential(QStringLiteral("google.com"), QStringLiteral("id"), QString(),
                                  [&](const FirebaseAuthResult &r) { result = r; });
        QTRY_VERIFY(result);
        QVERIFY(!result->ok);
        QCOMPARE(result->code, QStringLiteral("network-request-failed"));
    }

private:
    // A failing QVERIFY here returns only from this helper. The failure is still recorded, but the
    // calling test carries on. Auth calls go under v1/ and token calls under st/ on the
    // responder's base URL.
    static void configure(const HttpResponder &responder, const QString &apiKey)
    {
        QVERIFY(responder.isListening());
        AppConfig::instance().override(QStringLiteral("firebase/api_key"), apiKey);
        AppConfig::instance().override(QStringLiteral("firebase/auth_url"),
                                       responder.baseUrl() + QStringLiteral("v1/"));
        AppConfig::instance().override(QStringLiteral("firebase/token_url"),
                                       responder.baseUrl() + QStringLiteral("st/"));
    }

    // Signs in with fixed arguments and waits up to 5000 ms. A missing or failed result is
    // recorded with qFail, and a default-constructed result is returned so callers still get a
    // value.
    static FirebaseAuthResult signIn(FirebaseAuth &auth)
    {
        std::optional<FirebaseAuthResult> result;
        auth.signInWithCredential(QStringLiteral("google.com"), QStringLiteral("id"), QStringLiteral("access"),
                                  [&](const FirebaseAuthResult &r) { result = r; });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 5000) || !result->ok)
            QTest::qFail("the sign-in did not succeed", __FILE__, __LINE__);
        return result.value_or(FirebaseAuthResult());
    }
};

// A core application with no GUI still runs the event loop that the asynchronous callbacks and
// QTRY_VERIFY depend on. The moc include is needed because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(FirebaseAuthTest)
#include "firebase_auth_test.moc"
