// Push messages in the application: the bar of a message, the current push
// token and telling the real server about a refreshed one.
#include "app_test_paths.h"
#include "notifications/push_notifications.h"

#include "api/api_interface.h"
#include "controllers/auth_controller.h"
#include "controllers/login_controller.h"
#include "helpers/app_translations.h"
#include "helpers/snack_controller.h"
#include "helpers/snackbar_helper.h"
#include "platform/channels.h"
#include "platform/service_registry.h"
#include "platform/url_launcher_service.h"
#include "support/isolated_environment.h"
#include "support/memory_preferences_service.h"
#include "support/store_fixture.h"
#include "support/test_accounts.h"
#include "support/test_server.h"

#include <QNetworkAccessManager>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The platform's messaging service as the tests drive it.
class ScriptedMessaging : public MessagingService
{
public:
    using MessagingService::MessagingService;
    // Keeps the request for initTestCase to inspect, then answers Denied through a queued call, on
    // a later event loop turn rather than at once.
    void requestPermission(const PushPermissionRequest &request, std::function<void(Permission)> done) override
    {
        asked = request;
        QMetaObject::invokeMethod(
            this, [done] { done(Permission::Denied); }, Qt::QueuedConnection);
    }
    // Hands back firstToken through a queued call, so currentToken fills only after the event loop
    // runs, which initTestCase waits for.
    void getToken(std::function<void(const QString &)> done) override
    {
        QMetaObject::invokeMethod(
            this, [this, done] { done(firstToken); }, Qt::QueuedConnection);
    }
    // Keeps the handler so barOfAMessage can call it directly as the background stream;
    // initTestCase waits until it is set.
    void setBackgroundHandler(std::function<void(const PushMessage &)> handler) override
    {
        background = std::move(handler);
    }
    // refresh, foreground and opened emit the service's signals as if the platform had sent them.
    void refresh(const QString &token) { emit tokenRefreshed(token); }
    void foreground(const PushMessage &m) { emit messageReceived(m); }
    void opened(const PushMessage &m) { emit messageOpened(m); }

    QString firstToken = QStringLiteral("first-device-token");
    std::optional<PushPermissionRequest> asked;
    std::function<void(const PushMessage &)> background;
};

class RecordingLauncher : public UrlLauncherService
{
public:
    using UrlLauncherService::UrlLauncherService;
    // Collects each address instead of opening it, and always reports success.
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// A message counts as having a notification only when a title or body is given. The address goes
// into data under "url" only when it is not empty.
PushMessage message(const QString &title, const QString &body, const QString &url, const QString &image = {})
{
    PushMessage m;
    m.hasNotification = !title.isEmpty() || !body.isEmpty();
    m.title = title;
    m.body = body;
    m.imageUrl = image;
    if (!url.isEmpty())
        m.data.insert(QStringLiteral("url"), url);
    return m;
}

} // namespace

// Runs push handling against one test server started for all tests. The scripted services are
// registered before notificationInit, and each test begins signed out.
class PushNotificationsTest : public QObject
{
    Q_OBJECT

private slots:
    // The order matters: the store, translations and server come first, and both services are
    // registered before notificationInit. That call then asks for permission, installs the
    // background handler and fetches the first token.
    void initTestCase()
    {
        m_environment = std::make_unique<IsolatedEnvironment>();
        QVERIFY(loadStore(&m_preferences));
        AppTranslations::instance().init(QStringList{"en_US"});
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
        ServiceRegistry::instance().registerService(Channels::messaging, &m_messaging);
        ServiceRegistry::instance().registerService(Channels::urlLauncher, &m_launcher);
        PushNotifications::notificationInit();
        QTRY_VERIFY(m_messaging.background);
        QVERIFY(m_messaging.asked);
        // The permission request asks only for alert, badge and sound.
        QVERIFY(m_messaging.asked->alert && m_messaging.asked->badge && m_messaging.asked->sound);
        QVERIFY(!m_messaging.asked->announcement && !m_messaging.asked->carPlay && !m_messaging.asked->criticalAlert
                && !m_messaging.asked->provisional);
        QTRY_COMPARE(PushNotifications::currentToken(), QStringLiteral("first-device-token"));
    }

    void cleanupTestCase()
    {
        ServiceRegistry::instance().unregisterService(Channels::messaging);
        ServiceRegistry::instance().unregisterService(Channels::urlLauncher);
    }

    void init()
    {
        SnackbarHelper::closeAll();
        m_launcher.opened.clear();
        bool done = false;
        AuthController::logout([&] { done = true; });
        QTRY_VERIFY(done);
        // Waiting until no replies are alive keeps the sign-out's request out of the counts that
        // the refresh tests compare.
        QTRY_COMPARE(requestsInFlight(), 0); // the sign-out's own request is over
    }

    // stream picks how the message arrives: 0 foreground, 1 opened, 2 background. With only an
    // address, the bar takes the default title and text and a Show button. Without an address the
    // button reads Close, and a missing body takes the default text.
    void barOfAMessage_data()
    {
        QTest::addColumn<int>("stream");
        QTest::addColumn<PushMessage>("incoming");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("image");
        const QString url = QStringLiteral("https://example.org/news");
        QTest::newRow("address only") << 0 << message({}, {}, url) << "Notification"
                                      << "You have a new message"
                                      << "Show"
                                      << "";
        QTest::newRow("text, no address") << 0 << message("New words", "Ten more", {}) << "New words"
                                          << "Ten more"
                                          << "Close"
                                          << "";
        QTest::newRow("picture, opened") << 1 << message("Exam", "Ready", url, "https://example.org/p.png") << "Exam"
                                         << "Ready"
                                         << "Show"
                                         << "https://example.org/p.png";
        QTest::newRow("background") << 2 << message("Later", {}, {}) << "Later"
                                    << "You have a new message"
                                    << "Close"
                                    << "";
    }

    void barOfAMessage()
    {
        QFETCH(int, stream);
        QFETCH(PushMessage, incoming);
        if (stream == 0)
            m_messaging.foreground(incoming);
        else if (stream == 1)
            m_messaging.opened(incoming);
        else
            m_messaging.background(incoming);
        // The bar exists right after the signal, with no waiting. Every message bar sits at the
        // top with the same fixed colors.
        SnackController *bar = SnackbarHelper::instance()->current();
        QVERIFY(bar);
        QTEST(bar->title, "title");
        QTEST(bar->message, "text");
        QTEST(bar->buttonText, "button");
        QTEST(bar->imageUrl, "image");
        QVERIFY(bar->top);
        QCOMPARE(bar->backgroundColor, QColor(0xFF6750A5u));
        QCOMPARE(bar->color, QColor(Qt::white));
        QCOMPARE(bar->buttonColor, QColor(Qt::white));
    }

    void buttonOpensTheAddressAndCloses()
    {
        // Pressing a bar's button opens its address once and closes the bar.
        m_messaging.foreground(message("News", "Read it", QStringLiteral("https://example.org/news?a=1")));
        SnackbarHelper::instance()->press(SnackbarHelper::instance()->current());
        QCOMPARE(m_launcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/news?a=1"))});
        QTRY_VERIFY(!SnackbarHelper::instance()->current()->isShown());

        // With no address the button only closes the bar, so the launcher still holds one address.
        m_messaging.foreground(message("News", "No link", {}));
        SnackbarHelper::instance()->press(SnackbarHelper::instance()->current());
        QVERIFY(m_launcher.opened.size() == 1);
        QTRY_VERIFY(!SnackbarHelper::instance()->current()->isShown());
    }

    void refreshWhileSignedOutSendsNothing()
    {
        // While signed out, a refreshed token becomes current, but no request starts, so the count
        // of live replies stays the same.
        QVERIFY(!AuthController::isLogin());
        const int before = requestsInFlight();
        m_messaging.refresh(QStringLiteral("refreshed-signed-out"));
        QCOMPARE(PushNotifications::currentToken(), QStringLiteral("refreshed-signed-out"));
        QCOMPARE(requestsInFlight(), before);
    }

    void refreshWhileSignedInSendsUpdateUser()
    {
        const TestAccount ann = signUp(m_server, QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        QVERIFY(!ann.token.isEmpty());
        QVERIFY(signInAs(ann));
        // Before the refresh the push command finds no device and exits with 1. Once the update
        // request finishes, it exits with 0.
        QCOMPARE(pushTo(ann.email), 1); // no device yet
        QSignalSpy finished(ApiInteface::instance().network(), &QNetworkAccessManager::finished);
        m_messaging.refresh(QStringLiteral("ann-refreshed-token"));
        QCOMPARE(PushNotifications::currentToken(), QStringLiteral("ann-refreshed-token"));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(pushTo(ann.email), 0); // the server now knows a device of Ann
    }

    void loginAfterARefreshSendsTheRefreshedToken()
    {
        const TestAccount bob = signUp(m_server, QStringLiteral("Bob"), QStringLiteral("bob@example.org"));
        QVERIFY(!bob.token.isEmpty());
        // A refresh while signed out only stores the token. Signing in then sends it, so two
        // requests finish: the login, then the user update.
        m_messaging.refresh(QStringLiteral("bob-refreshed-token"));
        QCOMPARE(pushTo(bob.email), 1);
        QSignalSpy finished(ApiInteface::instance().network(), &QNetworkAccessManager::finished);
        LoginController login;
        login.setField(QStringLiteral("email"), bob.email);
        login.setField(QStringLiteral("password"), QStringLiteral("secret-pass-1"));
        login.submitForm();
        QTRY_VERIFY(AuthController::isLogin());
        QTRY_COMPARE(finished.size(), 2); // the login, then "update_user"
        QCOMPARE(pushTo(bob.email), 0);
    }

private:
    // Counts the replies still alive as children of the shared network manager.
    int requestsInFlight() const { return ApiInteface::instance().network()->findChildren<QNetworkReply *>().size(); }
    // Exit status of `vocaby-server push` for one address (1: no device known).
    int pushTo(const QString &email)
    {
        QProcess process;
        process.start(QStringLiteral(VOCABY_SERVER_BINARY),
                      {"push", "--data-dir", m_server.dataDir(), "--email", email, "--title", "T", "--body", "B"});
        process.waitForFinished(30000);
        // A crashed process gives -1 rather than its exit code.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Members rather than locals, so the server, services and store outlive every test. The
    // environment is created first in initTestCase.
    std::unique_ptr<IsolatedEnvironment> m_environment;
    MemoryPreferencesService m_preferences;
    TestServer m_server;
    ScriptedMessaging m_messaging;
    RecordingLauncher m_launcher;
};

QTEST_MAIN(PushNotificationsTest)
#include "push_notifications_test.moc"
