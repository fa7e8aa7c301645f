/*
 * Runs the real account pages in a RunningApp against a TestServer. initTestCase creates the
 * isolated environment, starts the server and signs up one account with a known password before
 * starting the app, so the login test has someone to sign in as. The private helpers find items by
 * object name, click them and set their text, and errorUnder reads an error label only while it is
 * visible. All tests share one app and navigator, each opening its own address with a 5000 ms
 * wait; the last one signs in, so it runs after the pages meant for a signed-out user.
 */
#include "config/app_config.h"
#include "controllers/auth_controller.h"
#include "helpers/snack_controller.h"
#include "helpers/snackbar_helper.h"
#include "navigation/navigator.h"
#include "platform/channels.h"
#include "platform/service_registry.h"
#include "services/google_sign_in.h"
#include "support/isolated_environment.h"
#include "support/running_app.h"
#include "support/test_accounts.h"
#include "support/test_server.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The account screens as a learner uses them: the real pages under the
// offscreen platform, clicked and typed into, against the real server.
class AccountPagesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_server.stop(); }

    void welcomeScreenShowsVersionAndWaysIn();
    void welcomeScreenCancelsGoogleSignIn();
    void loginValidatesOnPressAndShowsEyes();
    void registrationShowsServerErrorsUntilTyping();
    void loginSignsInAndOpensSets();

private:
    // Looks up a child by object name; null when none has that name.
    QQuickItem *item(const char *name) const { return m_app.child(name); }
    bool open(const QString &address, const QString &pageName) { return m_app.open(address, pageName, 5000); }
    // QVERIFY here returns only from this helper: the failure is recorded, but the calling test
    // goes on.
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        m_app.click(target);
    }
    void type(const char *field, const QString &text)
    {
        QQuickItem *input = item(field);
        QVERIFY2(input, field);
        input->setProperty("text", text);
    }
    QString errorUnder(const char *field) const
    {
        QQuickItem *label = item(field);
        // A hidden label reads as an empty string, the same as no error at all.
        return label && label->isVisible() ? label->property("text").toString() : QString();
    }

    std::unique_ptr<IsolatedEnvironment> m_environment;
    TestServer m_server;
    RunningApp m_app;
};

void AccountPagesTest::initTestCase()
{
    m_environment = std::make_unique<IsolatedEnvironment>();
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // The password set here is the one loginSignsInAndOpensSets types.
    QVERIFY(!signUp(m_server, "Ada Lovelace", "ada@example.org", "analytical").userId.isEmpty());
    const QString failed = m_app.start();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void AccountPagesTest::welcomeScreenShowsVersionAndWaysIn()
{
    QVERIFY(open("/splash", "splashPage"));
    // Waited for, as the label's text can fill in after the page opens; it starts with a fixed
    // prefix and ends with ")".
    QTRY_VERIFY(item("versionLabel")->property("text").toString().startsWith("Powered by Tanvix v"));
    QVERIFY(item("versionLabel")->property("text").toString().endsWith(")"));
    for (const char *name : {"signInButton", "signUpButton", "googleButton", "appleButton", "privacyLink"})
        QVERIFY2(item(name) && item(name)->isVisible(), name);
    click(item("signInButton"));
    QTRY_COMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/login"));
    // Sign-in pushes /login on top of the welcome page, so the stack holds two.
    QCOMPARE(Navigator::instance()->depth(), 2);
}

void AccountPagesTest::welcomeScreenCancelsGoogleSignIn()
{
    // A configured Google sign-in whose browser page stays open.
    auto &config = AppConfig::instance();
    // These overrides make the sign-in service configured; the end of the test sets them back to
    // empty strings.
    config.override("google/client_id", "client-1.apps");
    config.override("google/auth_url", "https://auth.invalid/o/oauth2/v2/auth");
    config.override("firebase/api_key", "test-key");
    auto *google =
        qobject_cast<GoogleSignIn *>(ServiceRegistry::instance().get<GoogleSignInService>(Channels::googleSignIn));
    QVERIFY(google);
    auto browserOpened = std::make_shared<bool>(false);
    // The flag is shared so the opener kept by the service owns it; the assignment's value, true,
    // is what the opener returns.
    google->setBrowserOpener([browserOpened](const QUrl &) { return *browserOpened = true; });

    QVERIFY(open("/splash", "splashPage"));
    QQuickItem *cancel = item("cancelSignInButton");
    QVERIFY(cancel);
    // The cancel button shows only while a sign-in is pending.
    QVERIFY(!cancel->isVisible());
    click(item("googleButton"));
    QTRY_VERIFY(*browserOpened);
    QTRY_VERIFY(cancel->isVisible());
    QCOMPARE(cancel->property("text").toString(), QStringLiteral("Cancel"));
    // While pending, the pressed button dims to 0.6 and the others to 0.5.
    QCOMPARE(item("googleButton")->opacity(), 0.6);
    QCOMPARE(item("signUpButton")->opacity(), 0.5);

    click(cancel);
    QTRY_VERIFY(!cancel->isVisible());
    for (const char *name : {"googleButton", "appleButton", "signUpButton"})
        QCOMPARE(item(name)->opacity(), 1.0);
    const SnackController *bar = SnackbarHelper::instance()->current();
    // Cancelling shows no snackbar: either none exists or the current one is hidden.
    QVERIFY(!bar || !bar->isShown());
    QCOMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/splash"));
    for (const char *key : {"google/client_id", "google/auth_url", "firebase/api_key"})
        config.override(key, QString());
}

void AccountPagesTest::loginValidatesOnPressAndShowsEyes()
{
    QVERIFY(open("/login", "loginPage"));
    type("emailField", "ada@example");
    QCOMPARE(errorUnder("emailError"), QString()); // nothing until the button is pressed
    click(item("submitButton"));
    QTRY_COMPARE(errorUnder("emailError"), QStringLiteral("Enter a valid email"));
    QCOMPARE(errorUnder("passwordError"), QStringLiteral("Password is required"));

    QQuickItem *password = item("passwordField");
    QCOMPARE(password->property("echoMode").toInt(), 2); // TextInput.Password
    click(item("passwordEye"));
    QTRY_COMPARE(password->property("echoMode").toInt(), 0); // TextInput.Normal
    // Each click on the eye toggles the echo mode between 2 and 0.
    click(item("passwordEye"));
    QTRY_COMPARE(password->property("echoMode").toInt(), 2);
}

void AccountPagesTest::registrationShowsServerErrorsUntilTyping()
{
    QVERIFY(open("/register", "registerPage"));
    type("nameField", "Ada Again");
    type("emailField", "ada@example.org"); // taken
    type("passwordField", "analytical");
    click(item("submitButton"));
    // Accepts either the disabled button during the request or an error already shown, so a fast
    // reply cannot make the test miss the disabled phase.
    QTRY_VERIFY(!item("submitButton")->isEnabled() || !errorUnder("emailError").isEmpty());
    QTRY_VERIFY(!errorUnder("emailError").isEmpty());
    QTRY_VERIFY(item("submitButton")->isEnabled());
    // Typing into any field, here the name, clears the server's error.
    type("nameField", "Ada Again!");
    QTRY_COMPARE(errorUnder("emailError"), QString());
}

void AccountPagesTest::loginSignsInAndOpensSets()
{
    QVERIFY(open("/login", "loginPage"));
    type("emailField", "ada@example.org");
    type("passwordField", "analytical");
    click(item("submitButton"));
    // Checked straight after the click, without waiting, while the request runs.
    QVERIFY(!item("submitButton")->isEnabled()); // disabled while the request runs
    QTRY_COMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/sets"));
    QVERIFY(AuthController::isLogin());
}

QTEST_MAIN(AccountPagesTest)
#include "account_pages_test.moc"
