#include "api/api_interface.h"
#include "controllers/auth_controller.h"
#include "controllers/social_sign_in.h"
#include "controllers/splash_controller.h"
#include "config/app_config.h"
#include "helpers/app_translations.h"
#include "helpers/snack_controller.h"
#include "helpers/snackbar_helper.h"
#include "helpers/store_helper.h"
#include "navigation/navigator.h"
#include "platform/channels.h"
#include "platform/firebase_auth_service.h"
#include "platform/service_registry.h"
#include "services/apple_sign_in.h"
#include "services/firebase_auth.h"
#include "services/google_sign_in.h"
#include "services/package_info.h"
#include "http_responder.h"
#include "support/isolated_environment.h"
#include "support/memory_preferences_service.h"
#include "support/store_fixture.h"
#include "support/test_identity_key.h"
#include "support/test_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>
#include <QUrlQuery>

using json = nlohmann::json;

namespace {

const QString kProject = QStringLiteral("vocaby-test");

QString unsignedGoogleToken()
{
    const auto part = [](const std::string &text) {
        return QByteArray::fromStdString(text).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    const json claims{{"sub", "google-1098"}, {"email", "gina@example.org"}, {"name", "Gina Green"}};
    return QString::fromLatin1(part(R"({"alg":"RS256"})") + '.' + part(claims.dump()) + '.' + part("sig"));
}

std::vector<std::string> membersOf(const json &object)
{
    std::vector<std::string> names;
    for (const auto &[key, value] : object.items())
        names.push_back(key);
    return names;
}

} // namespace

// Google sign-in from the welcome screen through the real host services, with
// the Google and Firebase endpoints played by a local responder and the
// identity token checked by the real server against a test key set.
class SocialSignInTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void recordHasFifteenMembersInOrder();
    void googleSignInStoresTheServersUser();
    void identityTokenOfAnotherKeyIsRefused();
    void cancelledChooserShowsTheLoginError();
    void unconfiguredServiceShowsTheAuthError();
    void appleSignInEndsQuietlyOffMacOS();
    void cancelGivesTheWelcomeScreenBackAtOnce();
    void cancelledRunSignsNobodyIn_data();
    void cancelledRunSignsNobodyIn();

private:
    void configure();
    HttpReply answer(const HttpRequest &request);
    // The bar on screen, if any.
    static SnackController *bar()
    {
        SnackController *current = SnackbarHelper::instance()->current();
        return current && current->isShown() ? current : nullptr;
    }

    std::unique_ptr<IsolatedEnvironment> m_environment;
    MemoryPreferencesService m_preferences;
    TestIdentityKey m_key;
    TestIdentityKey m_strangerKey{QStringLiteral("test-key-1")};
    bool m_useStranger = false;
    QTemporaryDir m_keyDir;
    TestServer m_server;
    std::unique_ptr<HttpResponder> m_identity;
    std::unique_ptr<GoogleSignIn> m_google;
    std::unique_ptr<FirebaseAuth> m_firebase;
    std::unique_ptr<AppleSignIn> m_apple;
    std::unique_ptr<PackageInfo> m_packageInfo;
    QNetworkAccessManager m_browser;
    QString m_browserAnswer = QStringLiteral("code=4/0Ab-code");
    // When set, the "browser" keeps its answer here instead of sending it.
    bool m_browserWaits = false;
    QUrl m_heldAnswer;
    // Called with the path of each request to the identity endpoints.
    std::function<void(const QString &)> m_onIdentityRequest;
};

void SocialSignInTest::initTestCase()
{
    m_environment = std::make_unique<IsolatedEnvironment>();
    QVERIFY(loadStore(&m_preferences));
    AppTranslations::instance().init(QStringList{"en_US"});
    AppTranslations::instance().setLanguage("en");

    QFile keys(m_keyDir.filePath("keys.json"));
    QVERIFY(keys.open(QIODevice::WriteOnly));
    keys.write(m_key.keySet());
    keys.close();
    m_server.setExtraArguments({"--firebase-project", kProject, "--firebase-jwks", keys.fileName()});
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));

    m_identity = std::make_unique<HttpResponder>([this](const HttpRequest &request) { return answer(request); });
    m_google = std::make_unique<GoogleSignIn>();
    m_firebase = std::make_unique<FirebaseAuth>();
    m_apple = std::make_unique<AppleSignIn>();
    m_packageInfo = std::make_unique<PackageInfo>();
    // The "browser" comes straight back to the loopback address with the answer.
    m_google->setBrowserOpener([this](const QUrl &url) {
        const QUrlQuery query(url);
        QUrl back(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
        back.setQuery(m_browserAnswer + "&state=" + query.queryItemValue("state", QUrl::FullyEncoded));
        if (m_browserWaits) {
            m_heldAnswer = back;
            return true;
        }
        QTimer::singleShot(0, this, [this, back] {
            QNetworkReply *reply = m_browser.get(QNetworkRequest(back));
            connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        });
        return true;
    });
    auto &registry = ServiceRegistry::instance();
    registry.registerService(Channels::googleSignIn, m_google.get());
    registry.registerService(Channels::firebaseAuth, m_firebase.get());
    registry.registerService(Channels::appleSignIn, m_apple.get());
    registry.registerService(Channels::packageInfo, m_packageInfo.get());
}

void SocialSignInTest::cleanupTestCase()
{
    m_server.stop();
}

void SocialSignInTest::init()
{
    configure();
    m_useStranger = false;
    m_browserAnswer = QStringLiteral("code=4/0Ab-code");
    m_browserWaits = false;
    m_heldAnswer = QUrl();
    m_onIdentityRequest = nullptr;
    SnackbarHelper::closeAll();
    bool done = false;
    AuthController::logout([&] { done = true; });
    QTRY_VERIFY(done);
    Navigator::instance()->replaceAll("/splash");
}

void SocialSignInTest::configure()
{
    auto &config = AppConfig::instance();
    const QString base = m_identity->baseUrl();
    config.override("google/client_id", "client-1.apps");
    config.override("google/auth_url", "https://auth.invalid/o/oauth2/v2/auth");
    config.override("google/token_url", base + "token");
    config.override("firebase/api_key", "test-key");
    config.override("firebase/auth_url", base + "v1/");
    config.override("firebase/token_url", base + "st/");
}

HttpReply SocialSignInTest::answer(const HttpRequest &request)
{
    const QString path = request.url().path();
    if (m_onIdentityRequest)
        m_onIdentityRequest(path);
    if (path == "/token")
        return {200,
                QByteArray::fromStdString(json{
                    {"access_token", "ya29.access"},
                    {"expires_in", 3599},
                    {"id_token", unsignedGoogleToken().toStdString()},
                    {"token_type", "Bearer"}}.dump())};
    if (path == "/v1/accounts:signInWithIdp") {
        const TestIdentityKey &key = m_useStranger ? m_strangerKey : m_key;
        const QString identity =
            key.sign(TestIdentityKey::firebaseClaims(kProject, "firebase-uid-1", "gina@example.org"));
        return {200,
                QByteArray::fromStdString(json{
                    {"providerId", "google.com"},
                    {"localId", "firebase-uid-1"},
                    {"email", "gina@example.org"},
                    {"emailVerified", true},
                    {"displayName", "Gina Green"},
                    {"photoUrl", "https://example.org/gina.png"},
                    {"idToken", identity.toStdString()},
                    {"refreshToken", "refresh-1"},
                    {"expiresIn", "3600"}}.dump())};
    }
    if (path == "/v1/accounts:lookup")
        return {200,
                QByteArray::fromStdString(json{{"users",
                                                json::array({json{{"localId", "firebase-uid-1"},
                                                                  {"createdAt", "1706708712345"},
                                                                  {"lastLoginAt", "1706708712345"}}})}}
                                              .dump())};
    return {404, QByteArray(R"({"error":{"code":404,"message":"NOT_FOUND"}})")};
}

void SocialSignInTest::recordHasFifteenMembersInOrder()
{
    FirebaseUser user;
    user.uid = "firebase-uid-1";
    user.email = "gina@example.org";
    user.creationTime = QDateTime::fromMSecsSinceEpoch(1706708712345, Qt::UTC);
    const auto record = SocialSignIn::signInRecord(user, "Gina", "identity", "{}");
    QCOMPARE(record.size(), 15u);
    std::vector<std::string> names;
    for (const auto &[key, value] : record.items()) {
        names.push_back(key);
        QVERIFY2(value.is_string(), key.c_str());
    }
    QCOMPARE(names,
             (std::vector<std::string>{"uid", "email", "name", "photoUrl", "phoneNumber", "refreshToken", "tenantId",
                                       "firebaseAuthToken", "emailVerified", "isAnonymous", "creationTime",
                                       "lastSignInTime", "notificationToken", "deviceType", "language"}));
    QCOMPARE(record["creationTime"].get<std::string>(), std::string("2024-01-31 13:45:12.345Z"));
    QCOMPARE(record["lastSignInTime"].get<std::string>(), std::string());
    QCOMPARE(record["emailVerified"].get<std::string>(), std::string("false"));
    QCOMPARE(record["language"].get<std::string>(), std::string("en"));
    QCOMPARE(SocialSignIn::nameOrEmailPart("", "kim@example.org"), QStringLiteral("kim"));
    QCOMPARE(SocialSignIn::nameOrEmailPart("Kim Lee", "kim@example.org"), QStringLiteral("Kim Lee"));
}

void SocialSignInTest::googleSignInStoresTheServersUser()
{
    SplashController splash;
    splash.loginGoogle();
    QVERIFY(splash.busy());
    QTRY_VERIFY_WITH_TIMEOUT(!splash.busy(), 15000);
    QVERIFY2(!bar(), bar() ? qPrintable(bar()->message) : "");
    QTRY_COMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/sets"));

    // The server's id replaces the identity service's, in both places.
    const QString userId = AuthController::vocabyUserID();
    QCOMPARE(userId.size(), 24);
    const json stored = json::parse(storage().readString("user").toStdString());
    QCOMPARE(QString::fromStdString(stored["uid"].get<std::string>()), userId);
    QCOMPARE(stored.size(), 13u);
    QVERIFY(!stored.contains("refreshToken"));
    QVERIFY(!stored.contains("firebaseAuthToken"));
    QCOMPARE(QString::fromStdString(stored["name"].get<std::string>()), QStringLiteral("Gina Green"));
    QCOMPARE(QString::fromStdString(stored["creationTime"].get<std::string>()),
             QStringLiteral("2024-01-31 13:45:12.345Z"));
    QVERIFY(AuthController::isLogin());
    QVERIFY(AuthController::firebaseAuthToken().count('.') == 2);
    QVERIFY(!storage().readString("session_token").isEmpty());
    // Tokens never reach the preferences file.
    for (const QString &key : m_preferences.values().keys())
        QVERIFY2(!m_preferences.values().value(key).toString().contains(AuthController::firebaseAuthToken()),
                 qPrintable(key));
}

void SocialSignInTest::identityTokenOfAnotherKeyIsRefused()
{
    m_useStranger = true;
    SplashController splash;
    splash.loginGoogle();
    QTRY_VERIFY_WITH_TIMEOUT(!splash.busy(), 15000);
    QTRY_VERIFY(bar());
    QCOMPARE(bar()->title, QStringLiteral("Error"));
    QCOMPARE(bar()->message, ::tr("error.login"));
    QVERIFY(!AuthController::isLogin());
    QVERIFY(AuthController::vocabyUserID().isEmpty());
    QCOMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/splash"));
}

void SocialSignInTest::cancelledChooserShowsTheLoginError()
{
    m_browserAnswer = QStringLiteral("error=access_denied");
    SplashController splash;
    splash.loginGoogle();
    splash.loginGoogle(); // ignored while busy
    QTRY_VERIFY_WITH_TIMEOUT(!splash.busy(), 15000);
    QTRY_VERIFY(bar());
    QCOMPARE(bar()->title, QStringLiteral("Error"));
    QCOMPARE(bar()->message, ::tr("error.login"));
    QCOMPARE(bar()->backgroundColor, QColor(0xFF, 0x98, 0x00));
    QVERIFY(!AuthController::isLogin());
}

void SocialSignInTest::unconfiguredServiceShowsTheAuthError()
{
    AppConfig::instance().override("firebase/api_key", QString());
    SplashController splash;
    splash.loginGoogle();
    QTRY_VERIFY(!splash.busy());
    QTRY_VERIFY(bar());
    QCOMPARE(bar()->title, QStringLiteral("Error Auth!"));
    QCOMPARE(bar()->message, QStringLiteral("Unknow Error...!"));
    QCOMPARE(bar()->buttonText, QStringLiteral("Close"));
    QCOMPARE(bar()->backgroundColor, QColor(0xFF, 0x98, 0x00));
}

void SocialSignInTest::appleSignInEndsQuietlyOffMacOS()
{
    SplashController splash;
    splash.loginApple();
    QVERIFY(splash.busy());
    QTRY_VERIFY(!splash.busy());
    QTest::qWait(50);
    QVERIFY(!bar());
    QCOMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/splash"));
}

void SocialSignInTest::cancelGivesTheWelcomeScreenBackAtOnce()
{
    m_browserWaits = true;
    const qsizetype asked = m_identity->requests().size();
    SplashController splash;
    splash.loginGoogle();
    QTRY_VERIFY(m_heldAnswer.isValid()); // the browser is open, the service listens
    QVERIFY(splash.busy());
    splash.cancelSignIn();
    QVERIFY(!splash.busy());
    QVERIFY(!bar());

    // The learner then picks an account in the browser after all: nobody listens any more.
    QNetworkReply *late = m_browser.get(QNetworkRequest(m_heldAnswer));
    QSignalSpy answered(late, &QNetworkReply::finished);
    QVERIFY(answered.wait(10000));
    QCOMPARE(late->error(), QNetworkReply::ConnectionRefusedError);
    late->deleteLater();
    QCOMPARE(m_identity->requests().size(), asked); // no code was exchanged
    QVERIFY(!splash.busy());
    QVERIFY(!bar());
    QVERIFY(!AuthController::isLogin());
    QCOMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/splash"));

    // A new sign-in after the cancelled one goes through.
    m_browserWaits = false;
    splash.loginGoogle();
    QTRY_VERIFY_WITH_TIMEOUT(!splash.busy(), 15000);
    QTRY_COMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/sets"));
    QVERIFY(AuthController::isLogin());
}

void SocialSignInTest::cancelledRunSignsNobodyIn_data()
{
    // The step during which the learner cancels; its answer still arrives, later.
    QTest::addColumn<QString>("step");
    QTest::newRow("exchanging the code") << "/token";
    QTest::newRow("signing in to Firebase") << "/v1/accounts:signInWithIdp";
    QTest::newRow("registering with the server") << "update_user";
    QTest::newRow("storing the user") << "session_token";
}

void SocialSignInTest::cancelledRunSignsNobodyIn()
{
    QFETCH(QString, step);
    const qsizetype asked = m_identity->requests().size();
    std::optional<SignInOutcome> reported;
    QPointer<SocialSignIn> run =
        AuthController::loginWithGoogle(this, [&](const SignInOutcome &outcome) { reported = outcome; });
    const auto cancel = [run] {
        if (run)
            run->cancel();
    };
    auto *exchange = m_google->findChild<QNetworkAccessManager *>();
    QVERIFY(exchange);
    QSignalSpy exchanged(exchange, &QNetworkAccessManager::finished);
    QMetaObject::Connection hook;
    std::function<void()> cancelOnceStored;
    QObject poller; // ends the polling below with the test
    if (step.startsWith('/')) {
        m_onIdentityRequest = [step, cancel](const QString &path) {
            if (path == step)
                cancel();
        };
    } else if (step == "update_user") {
        // Just before the sign-in reads the server's answer.
        hook = connect(ApiInteface::instance().network(), &QNetworkAccessManager::finished, this,
                       [cancel](QNetworkReply *reply) {
                           if (reply->url().path().endsWith("update_user"))
                               cancel();
                       });
    } else {
        // As soon as the first of the stored values is written, one event-loop pass at a time.
        cancelOnceStored = [&, cancel] {
            if (!run)
                return;
            if (!storage().readString("session_token").isEmpty())
                cancel();
            else
                QMetaObject::invokeMethod(&poller, cancelOnceStored, Qt::QueuedConnection);
        };
        cancelOnceStored();
    }
    QTRY_VERIFY_WITH_TIMEOUT(run.isNull(), 15000);
    disconnect(hook);
    QVERIFY(run.isNull());
    QTRY_COMPARE(exchanged.size(), 1); // the code exchange came back, even when cancelled meanwhile
    QVERIFY(!reported);
    QVERIFY(!AuthController::isLogin());
    QVERIFY(storage().readString("user").isEmpty());
    QVERIFY(storage().readString("session_token").isEmpty());
    QVERIFY(AuthController::vocabyUserID().isEmpty());
    QVERIFY(!m_google->isSignedIn());
    QVERIFY(!m_firebase->hasCurrentUser());
    QVERIFY(!bar());
    QCOMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/splash"));
    // Cancelled during the code exchange, the run never reaches Firebase.
    if (step == "/token") {
        for (const HttpRequest &request : m_identity->requests().mid(asked))
            QCOMPARE(request.url().path(), QStringLiteral("/token"));
    }
}

QTEST_GUILESS_MAIN(SocialSignInTest)
#include "social_sign_in_test.moc"
