/*
 * Drives the sets screen's drawer in a running app against a test server. initTestCase builds an
 * isolated environment, points the desktop Downloads folder into it, starts the server and app,
 * and signs up and in one account with one set; init then resets the language and snackbars and,
 * while signed in, reopens the sets page before each test. QtTest runs the slots in declaration
 * order, and the deleting test must stay last because it removes the account the others use.
 * chooseInDrawer and confirmWith are the shared steps that open the drawer and answer the
 * confirmation dialog.
 */
#include "api/user_api.h"
#include "controllers/account_data_controller.h"
#include "controllers/auth_controller.h"
#include "helpers/app_translations.h"
#include "helpers/snack_controller.h"
#include "helpers/snackbar_helper.h"
#include "helpers/store_helper.h"
#include "support/isolated_environment.h"
#include "support/quick_items.h"
#include "support/running_app.h"
#include "support/test_accounts.h"
#include "support/test_server.h"
#include "support/test_sets.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

// The drawer's "Export my data" and "Delete my account" on the sets screen,
// against a real server: the file that is written, the confirmation dialog,
// its refusals and the way back to the welcome screen.
class AccountDataScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_server.stop(); }
    void init();
    void exportWritesTheDocumentIntoDownloadsAndSaysWhere();
    void wrongPasswordsKeepTheDialogOpenWithABar_data();
    void wrongPasswordsKeepTheDialogOpenWithABar();
    void deletingSignsOutToTheWelcomeScreen();

private:
    QQuickItem *page() { return m_app.page(); }
    // Looked up by object name under whatever page is current, so it is null once another page
    // shows.
    QObject *dialog() { return page()->findChild<QObject *>("deleteAccountDialog"); }
    // Opens the drawer and clicks one of its entries.
    void chooseInDrawer(const QString &entry);
    // Types the password into the open dialog and confirms.
    void confirmWith(const QString &password);
    // The current snackbar's message when its title matches, otherwise an empty string; tests poll
    // it.
    QString currentBar(const QString &title);

    // The same path is written into user-dirs.dirs and compared with where the export lands.
    QString downloads() const { return m_environment->root() + "/Downloads"; }

    // Created in initTestCase, ahead of the server and the app.
    std::unique_ptr<IsolatedEnvironment> m_environment;
    TestServer m_server;
    RunningApp m_app;
    // Set once in initTestCase and read by every test.
    TestAccount m_ana;
    QString m_setId;
};

void AccountDataScreenTest::initTestCase()
{
    m_environment = std::make_unique<IsolatedEnvironment>();
    // The platform's Downloads folder, as the desktop names it.
    QFile dirs(m_environment->configHome() + "/user-dirs.dirs");
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    // Written before the app starts, as a line XDG_DOWNLOAD_DIR="<root>/Downloads".
    dirs.write("XDG_DOWNLOAD_DIR=\"" + downloads().toUtf8() + "\"\n");
    dirs.close();
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    const QString failed = m_app.start(QSize(900, 800));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // signUp gives an empty userId when it fails, which stops the case here.
    m_ana = signUp(m_server, "Ana", "ana@example.org");
    QVERIFY(!m_ana.userId.isEmpty());
    QVERIFY(signInAs(m_ana));
    m_setId = addTestSet(m_ana, "Kitchen");
    QVERIFY(!m_setId.isEmpty());
}

void AccountDataScreenTest::init()
{
    AppTranslations::instance().setLanguage("en");
    SnackbarHelper::closeAll();
    // After the deleting test the app is signed out, so the sets page is not reopened.
    if (AuthController::isLogin())
        QVERIFY(m_app.open("/sets", "setsPage"));
}

void AccountDataScreenTest::chooseInDrawer(const QString &entry)
{
    QObject *drawer = page()->findChild<QObject *>("setsDrawer");
    QVERIFY(drawer);
    // Opened through the meta-object system, and the entry is looked for only once the drawer
    // reports opened.
    QMetaObject::invokeMethod(drawer, "open");
    QTRY_VERIFY(drawer->property("opened").toBool());
    QQuickItem *item = findItem(m_app.window(), entry);
    QVERIFY2(item, qPrintable(entry));
    m_app.click(item);
    // Clicking an entry closes the drawer; waiting for that keeps the next step off a closing
    // drawer.
    QTRY_VERIFY(!drawer->property("visible").toBool());
}

void AccountDataScreenTest::confirmWith(const QString &password)
{
    QTRY_VERIFY(dialog()->property("opened").toBool());
    QQuickItem *field = findItem(m_app.window(), "deleteAccountPasswordField");
    QVERIFY(field && field->isVisible());
    field->setProperty("text", password);
    QQuickItem *confirm = findItem(m_app.window(), "deleteAccountConfirmButton");
    QVERIFY(confirm);
    // The button is enabled exactly when the password is not empty; waiting lets the binding catch
    // up with the text just set.
    QTRY_VERIFY(confirm->isEnabled() == !password.isEmpty());
    m_app.click(confirm);
}

QString AccountDataScreenTest::currentBar(const QString &title)
{
    SnackController *bar = SnackbarHelper::instance()->current();
    return bar && bar->title == title ? bar->message : QString();
}

void AccountDataScreenTest::exportWritesTheDocumentIntoDownloadsAndSaysWhere()
{
    QStringList written;
    auto *controller = page()->findChild<AccountDataController *>();
    QVERIFY(controller);
    QSignalSpy exported(controller, &AccountDataController::exported);
    // Two exports in a row; each round waits up to 10 s for the spy to reach round + 1 signals, 1
    // then 2.
    for (int round = 0; round < 2; ++round) {
        chooseInDrawer("drawer_export_data");
        QTRY_COMPARE_WITH_TIMEOUT(exported.size(), round + 1, 10000);
        // The written file's path is the first argument of the latest exported signal.
        const QString path = exported.last().at(0).toString();
        QCOMPARE(currentBar("Success"),
                 ::trParams("Your data was saved to @path", {{"path", AccountDataController::isolated(path)}}));
        QCOMPARE(QFileInfo(path).absolutePath(), downloads());
        written.append(QFileInfo(path).fileName());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Parsed without exceptions: bad JSON gives a discarded value that fails is_object instead
        // of throwing.
        const auto document = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
        QVERIFY(document.is_object());
        QCOMPARE(document.value("format", ""), std::string("vocaby-export"));
        QCOMPARE(document["account"].value("email", ""), m_ana.email.toStdString());
        // Exactly one set, the one added in initTestCase.
        QCOMPARE(document["sets"].size(), std::size_t(1));
        QCOMPARE(document["sets"][0].value("_id", ""), m_setId.toStdString());
        // Closed so the next round's currentBar reads the new bar and not this one.
        SnackbarHelper::closeAll();
    }
    // A second export of the day keeps the first one.
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    // Named after the ISO day; the second export of the day gets "-2" before ".json".
    QCOMPARE(written, QStringList({"vocaby-" + day + ".json", "vocaby-" + day + "-2.json"}));
}

void AccountDataScreenTest::wrongPasswordsKeepTheDialogOpenWithABar_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English") << "en"
                             << "The current password is wrong";
    QTest::newRow("Persian") << "fa"
                             << "رمز عبور کنونی نادرست است";
}

void AccountDataScreenTest::wrongPasswordsKeepTheDialogOpenWithABar()
{
    QFETCH(QString, language);
    QFETCH(QString, expected);
    // Each row switches the language, so ::tr gives that row's wording for the title and message.
    AppTranslations::instance().setLanguage(language);
    chooseInDrawer("drawer_delete_account");
    confirmWith("not-the-password");
    QTRY_VERIFY_WITH_TIMEOUT(!currentBar(::tr("Error")).isEmpty(), 10000);
    QCOMPARE(currentBar(::tr("Error")), ::tr("error.password.wrong"));
    // Pins the translation itself: the key must render as the row's expected text.
    QCOMPARE(::tr("error.password.wrong"), expected);
    // A refused password leaves the dialog open; it is closed by hand so the next row starts from
    // the sets page.
    QVERIFY(dialog()->property("opened").toBool());
    QMetaObject::invokeMethod(dialog(), "close");
    QTRY_VERIFY(!dialog()->property("opened").toBool());
    QCOMPARE(page()->objectName(), QStringLiteral("setsPage"));
    // Still signed in, so the account survives for the deleting test.
    QVERIFY(AuthController::isLogin());
}

void AccountDataScreenTest::deletingSignsOutToTheWelcomeScreen()
{
    chooseInDrawer("drawer_delete_account");
    // Must be the password the account was given when signed up in initTestCase.
    confirmWith("secret-pass-1");
    // Deleting signs out and leads to the welcome page, named splashPage.
    QTRY_COMPARE_WITH_TIMEOUT(page()->objectName(), QStringLiteral("splashPage"), 10000);
    QTRY_COMPARE(currentBar("Success"), ::tr("account.deleted"));
    QVERIFY(!AuthController::isLogin());
    // The stored session token is cleared too.
    QVERIFY(storage().readString("session_token").isEmpty());
    // The server no longer knows the account.
    std::optional<LoginModel> login;
    // The callback writes to a local captured by reference, which stays valid because the wait
    // below runs in this scope.
    Users::loginUserLocally(m_ana.email, "secret-pass-1", this, [&](const LoginModel &reply) { login = reply; });
    QTRY_VERIFY_WITH_TIMEOUT(login.has_value(), 10000);
    QVERIFY(!login->success);
    // The old credentials now get the generic login error key.
    QCOMPARE(login->message, QStringLiteral("error.login"));
}

QTEST_MAIN(AccountDataScreenTest)
#include "account_data_screen_test.moc"
