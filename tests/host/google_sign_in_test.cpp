/*
 * Tests GoogleSignIn's browser-based authorization-code flow with PKCE. Each test points AppConfig
 * at a fake authorization host and at a token URL: a local HttpResponder, or a port-9 loopback
 * address for tests that never reach the code exchange. It then swaps in a browser opener that
 * captures the authorization URL instead of launching anything. The test plays the browser by
 * sending a GET to the loopback redirect address with a chosen query. The result arrives through
 * the signIn callback into a std::optional. The checks cover the URL parameters, the code-exchange
 * form, state mismatches, error answers, stray requests, cancellation and an opener that fails.
 */
#include "services/google_sign_in.h"

#include "config/app_config.h"
#include "http_responder.h"

#include <nlohmann/json.hpp>

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include <optional>

using nlohmann::json;
using Status = GoogleSignInResult::Status;

namespace {

// Builds a token with the three-part shape: a base64url header, the claims and the literal text
// "signature", each unpadded. The success test expects the account fields to be read from the
// claims part of such a token.
QString unsignedIdToken(const json &claims)
{
    const auto part = [](const std::string &text) {
        return QByteArray::fromStdString(text).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return QString::fromLatin1(part(R"({"alg":"RS256","typ":"JWT"})") + '.' + part(claims.dump()) + '.'
                               + part("signature"));
}

// Token-endpoint success body. Unlike the Firebase replies, expires_in is a number. The id token's
// sub, email, name and picture claims become the account id, email, display name and photo URL.
QByteArray tokenReply()
{
    return QByteArray::fromStdString(json{
        {"access_token", "ya29.access"},
        {"expires_in", 3599},
        {"id_token",
         unsignedIdToken({{"sub", "1098"},
                          {"email", "ada@example.org"},
                          {"name", "Ada Lovelace"},
                          {"picture", "https://example.org/p.png"}})
             .toStdString()},
        {"token_type", "Bearer"},
        {"scope", "openid email profile"},
    }
                                         .dump());
}

} // namespace

class GoogleSignInTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { AppConfig::instance().clearOverrides(); }

    // With an empty client_id the sign-in must fail later from the event loop, with an error
    // naming client_id, and without ever calling the browser opener.
    void unconfiguredSignInFails()
    {
        AppConfig::instance().override(QStringLiteral("google/client_id"), QString());
        GoogleSignIn google;
        bool browserOpened = false;
        // The lambda returns the value of the assignment, true, so it both records the call and
        // reports that the browser opened.
        google.setBrowserOpener([&](const QUrl &) { return browserOpened = true; });
        QVERIFY(!google.isConfigured());

        std::optional<GoogleSignInResult> result;
        google.signIn([&](const GoogleSignInResult &r) { result = r; });
        QVERIFY(!result);
        QTRY_VERIFY(result);
        QCOMPARE(result->status, Status::Failed);
        QVERIFY(result->error.contains(QStringLiteral("client_id")));
        QVERIFY(!browserOpened);
        QVERIFY(!google.isSignedIn());
    }

    // The challenge must be the unpadded base64url form of the verifier's SHA-256 hash, checked
    // here against a known pair.
    void codeChallengeIsTheS256OfTheVerifier()
    {
        // Expected value computed apart with Python's hashlib and base64.
        QCOMPARE(GoogleSignIn::codeChallenge("dBjftJeZ4CVP-1B0gna9qHvQmGdx0xkj_uzgsOoO9Xo"),
                 QByteArray("y2A9SQud6K1LMROQlcC7uK6gSV9IFr3uXymgIFhlDMY"));
        // Two verifiers must differ, and each must be 64 characters long, drawn only from the
        // URL-safe base64 alphabet.
        const QByteArray a = GoogleSignIn::makeCodeVerifier();
        const QByteArray b = GoogleSignIn::makeCodeVerifier();
        QCOMPARE(a.size(), 64);
        QVERIFY(a != b);
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{64}$")).match(QString::fromLatin1(a)).hasMatch());
    }

    // The opener is called inside signIn, since opened is read straight after. The URL asks for a
    // code, with an S256 challenge and a state of at least 32 characters. The redirect is a plain
    // http loopback address with a real port and path "/".
    void authorizationAddressAsksForACodeWithPkce()
    {
        configure(QStringLiteral("http://127.0.0.1:9/token-never-called"));
        GoogleSignIn google;
        QUrl opened;
        google.setBrowserOpener([&](const QUrl &url) {
            opened = url;
            return true;
        });
        google.signIn([](const GoogleSignInResult &) {});
        QVERIFY(opened.isValid());

        QCOMPARE(opened.host(), QStringLiteral("auth.invalid"));
        const QUrlQuery query(opened);
        QCOMPARE(query.queryItemValue(QStringLiteral("client_id")), QStringLiteral("client-1.apps"));
        QCOMPARE(query.queryItemValue(QStringLiteral("response_type")), QStringLiteral("code"));
        QCOMPARE(query.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded),
                 QStringLiteral("openid email profile"));
        QCOMPARE(query.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
        // A 32-byte SHA-256 hash in unpadded base64url is always 43 characters long, since ceil(32
        // * 4 / 3) = 43.
        QCOMPARE(query.queryItemValue(QStringLiteral("code_challenge")).size(), 43);
        QVERIFY(query.queryItemValue(QStringLiteral("state")).size() >= 32);
        const QUrl redirect(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        QCOMPARE(redirect.scheme(), QStringLiteral("http"));
        QCOMPARE(redirect.host(), QStringLiteral("127.0.0.1"));
        QVERIFY(redirect.port() > 0);
        QCOMPARE(redirect.path(), QStringLiteral("/"));
        // Ends the pending flow so its loopback listener does not outlive the test.
        google.cancel();
    }

    void fullLoopbackFlow()
    {
        HttpResponder tokenServer([](const HttpRequest &) { return HttpReply{200, tokenReply()}; });
        configure(tokenServer.baseUrl() + QStringLiteral("token"));
        // Set after configure, which clears the secret, so this test alone checks that a
        // configured secret is sent in the exchange.
        AppConfig::instance().override(QStringLiteral("google/client_secret"), QStringLiteral("s3cret"));
        GoogleSignIn google;
        QUrl opened;
        google.setBrowserOpener([&](const QUrl &url) {
            opened = url;
            return true;
        });
        std::optional<GoogleSignInResult> result;
        google.signIn([&](const GoogleSignInResult &r) { result = r; });

        const QUrlQuery query(opened);
        const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        const QString redirectUri = query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
        // Rebuilds what the authorization server would send back: the redirect address with a code
        // and the same state.
        QUrl back(redirectUri);
        QUrlQuery answer;
        answer.addQueryItem(QStringLiteral("code"), QStringLiteral("4/0Ab-code"));
        answer.addQueryItem(QStringLiteral("state"), state);
        back.setQuery(answer);

        // The browser comes back to the loopback address.
        const auto page = browse(back);
        // The loopback listener must answer the browser with a 200 page saying the sign-in worked.
        QCOMPARE(page.first, 200);
        QVERIFY(page.second.contains("signed in"));

        QTRY_VERIFY(result);
        QCOMPARE(result->status, Status::Success);
        QCOMPARE(result->account.id, QStringLiteral("1098"));
        QCOMPARE(result->account.email, QStringLiteral("ada@example.org"));
        QCOMPARE(result->account.displayName, QStringLiteral("Ada Lovelace"));
        QCOMPARE(result->account.photoUrl, QStringLiteral("https://example.org/p.png"));
        QCOMPARE(result->account.accessToken, QStringLiteral("ya29.access"));
        QVERIFY(result->account.idToken.count(QLatin1Char('.')) == 2);
        QVERIFY(google.isSignedIn());

        // Exactly one code exchange. The form must repeat the same redirect_uri and carry the
        // client id, the secret and the verifier.
        QCOMPARE(tokenServer.requests().size(), 1);
        const HttpRequest &exchange = tokenServer.requests().first();
        QCOMPARE(exchange.method, QByteArray("POST"));
        QCOMPARE(exchange.formValue(QStringLiteral("grant_type")), QStringLiteral("authorization_code"));
        QCOMPARE(exchange.formValue(QStringLiteral("code")), QStringLiteral("4/0Ab-code"));
        QCOMPARE(exchange.formValue(QStringLiteral("redirect_uri")), redirectUri);
        QCOMPARE(exchange.formValue(QStringLiteral("client_id")), QStringLiteral("client-1.apps"));
        QCOMPARE(exchange.formValue(QStringLiteral("client_secret")), QStringLiteral("s3cret"));
        // The verifier is never shown in the authorization URL, so this recomputes the challenge
        // from the verifier sent to the token endpoint and compares it with the challenge sent
        // earlier.
        const QByteArray verifier = exchange.formValue(QStringLiteral("code_verifier")).toLatin1();
        QCOMPARE(QString::fromLatin1(GoogleSignIn::codeChallenge(verifier)),
                 query.queryItemValue(QStringLiteral("code_challenge")));

        // The loopback listener is gone once the answer came.
        QCOMPARE(browse(back).first, 0);

        google.signOut();
        QVERIFY(!google.isSignedIn());
    }

    // Each row gives the query the browser brings back, whether it carries the real state, and the
    // expected status. A code with a forged state fails. access_denied counts as Cancelled, and
    // any other error counts as Failed.
    void browserAnswersEndTheFlow_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("rightState");
        QTest::addColumn<int>("status");
        QTest::newRow("foreign state") << QStringLiteral("code=abc") << false << int(Status::Failed);
        QTest::newRow("learner declined") << QStringLiteral("error=access_denied") << true << int(Status::Cancelled);
        QTest::newRow("other error") << QStringLiteral("error=invalid_scope") << true << int(Status::Failed);
    }

    void browserAnswersEndTheFlow()
    {
        QFETCH(QString, query);
        QFETCH(bool, rightState);
        QFETCH(int, status);
        HttpResponder tokenServer([](const HttpRequest &) { return HttpReply{200, tokenReply()}; });
        configure(tokenServer.baseUrl() + QStringLiteral("token"));
        GoogleSignIn google;
        QUrl opened;
        google.setBrowserOpener([&](const QUrl &url) {
            opened = url;
            return true;
        });
        std::optional<GoogleSignInResult> result;
        google.signIn([&](const GoogleSignInResult &r) { result = r; });

        const QUrlQuery sent(opened);
        const QString state =
            rightState ? sent.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) : QStringLiteral("forged");
        QUrl back(sent.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        // The state is appended to the row's query, so the "foreign state" row sends
        // code=abc&state=forged.
        back.setQuery(query + QStringLiteral("&state=") + state);
        // Any status above 0 shows the listener answered at all, whatever the outcome of the flow.
        QVERIFY(browse(back).first > 0);

        QTRY_VERIFY(result);
        QCOMPARE(int(result->status), status);
        QVERIFY(!result->error.isEmpty());
        // None of these answers may lead to a code exchange or a signed-in state.
        QVERIFY(tokenServer.requests().isEmpty());
        QVERIFY(!google.isSignedIn());
    }

    // A request to another path on the loopback port, such as a favicon fetch, gets 404 and leaves
    // the flow waiting.
    void strayRequestsDoNotEndTheFlow()
    {
        configure(QStringLiteral("http://127.0.0.1:9/token-never-called"));
        GoogleSignIn google;
        QUrl opened;
        google.setBrowserOpener([&](const QUrl &url) {
            opened = url;
            return true;
        });
        std::optional<GoogleSignInResult> result;
        google.signIn([&](const GoogleSignInResult &r) { result = r; });
        QUrl favicon(QUrlQuery(opened).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        favicon.setPath(QStringLiteral("/favicon.ico"));
        QCOMPARE(browse(favicon).first, 404);
        QVERIFY(!result);

        // cancel delivers Cancelled within the call itself, which is why the result is checked
        // without QTRY_VERIFY.
        google.cancel();
        QVERIFY(result);
        QCOMPARE(result->status, Status::Cancelled);
    }

    // A 400 from the token endpoint ends the flow as Failed, and the error text keeps the OAuth
    // error word invalid_grant.
    void tokenEndpointRefusalFails()
    {
        HttpResponder tokenServer([](const HttpRequest &) {
            return HttpReply{400, R"({"error":"invalid_grant","error_description":"Bad Request"})"};
        });
        configure(tokenServer.baseUrl() + QStringLiteral("token"));
        GoogleSignIn google;
        QUrl opened;
        google.setBrowserOpener([&](const QUrl &url) {
            opened = url;
            return true;
        });
        std::optional<GoogleSignInResult> result;
        google.signIn([&](const GoogleSignInResult &r) { result = r; });
        const QUrlQuery sent(opened);
        QUrl back(sent.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        // The state is read without full decoding here, so its encoded form is pasted into the
        // query unchanged.
        back.setQuery(QStringLiteral("code=abc&state=") + sent.queryItemValue(QStringLiteral("state")));
        browse(back);
        QTRY_VERIFY(result);
        QCOMPARE(result->status, Status::Failed);
        QVERIFY(result->error.contains(QStringLiteral("invalid_grant")));
    }

    // An opener that reports failure ends the flow as Failed, and the result still arrives only
    // after signIn returns.
    void browserThatCannotOpenFails()
    {
        configure(QStringLiteral("http://127.0.0.1:9/token-never-called"));
        GoogleSignIn google;
        google.setBrowserOpener([](const QUrl &) { return false; });
        std::optional<GoogleSignInResult> result;
        google.signIn([&](const GoogleSignInResult &r) { result = r; });
        QVERIFY(!result);
        QTRY_VERIFY(result);
        QCOMPARE(result->status, Status::Failed);
    }

private:
    // Gives the client id, clears the secret and points the authorization URL at a host under
    // .invalid, which never resolves. Only the token URL changes from test to test.
    static void configure(const QString &tokenUrl)
    {
        AppConfig::instance().override(QStringLiteral("google/client_id"), QStringLiteral("client-1.apps"));
        AppConfig::instance().override(QStringLiteral("google/client_secret"), QString());
        AppConfig::instance().override(QStringLiteral("google/auth_url"),
                                       QStringLiteral("https://auth.invalid/o/oauth2/v2/auth"));
        AppConfig::instance().override(QStringLiteral("google/token_url"), tokenUrl);
    }

    // What a browser would do: GET the address; the status (0 when nothing
    // listens) and the page.
    static QPair<int, QByteArray> browse(const QUrl &url)
    {
        // Each call uses its own manager and waits up to 5000 ms for the reply to finish,
        // returning -1 on timeout. A refused connection finishes without an HTTP status, so toInt
        // gives 0.
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(url));
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!done.wait(5000))
            return {-1, QByteArray()};
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return {status, body};
    }
};

// A core application with no GUI provides the event loop for the loopback listener and the network
// replies.
QTEST_GUILESS_MAIN(GoogleSignInTest)
#include "google_sign_in_test.moc"
