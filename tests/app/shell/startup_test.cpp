/*
 * Start-up tests on a fresh home folder. The first case runs AppView in this process with XDG
 * paths under a temporary folder, checks the window, first route, language and theme, then opens
 * each sign-in page once while ForeignMessages gathers QML warnings. The second case starts the
 * built client as a separate offscreen process with a prepared preferences.json and looks for the
 * start-up log line on its standard error.
 */
#include "app_test_paths.h"
#include "app_view.h"
#include "helpers/app_translations.h"
#include "helpers/theme_helper.h"
#include "navigation/navigator.h"
#include "services/host_services.h"
#include "support/foreign_messages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    void firstRunOpensWelcomeScreen();
    void storedSettingsChooseRouteAndTheme_data();
    void storedSettingsChooseRouteAndTheme();
};

void StartupTest::firstRunOpensWelcomeScreen()
{
    // Registered so QSignalSpy can record signals that carry a window pointer.
    qRegisterMetaType<QQuickWindow *>();
    QTemporaryDir home;
    // XDG paths under a new temporary folder give the app no stored settings, as on a first run.
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("VOCABY_SECRET_STORE", "file");
    // Created before the view runs so warnings raised while pages load are collected; the previous
    // handler comes back when it goes out of scope.
    ForeignMessages foreign;

    QObject host;
    AppView view;
    registerHostServices(&host);
    QSignalSpy started(&view, &AppView::started);
    view.run();
    QTRY_COMPARE(started.size(), 1);

    QQuickWindow *window = view.window();
    QVERIFY(window);
    QCOMPARE(window->title(), QStringLiteral("Vocaby"));
    QCOMPARE(view.initialRoute(), QStringLiteral("/splash"));
    QCOMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/splash"));
    QCOMPARE(AppTranslations::instance().language(), QStringLiteral("en"));
    QVERIFY(!ThemeHelper::instance().dark());

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Found by object name; its depth and currentItem show the page stack's state.
    auto *stack = window->findChild<QQuickItem *>("pageStack");
    QVERIFY(stack);
    QTRY_VERIFY(stack->property("currentItem").value<QQuickItem *>());
    QCOMPARE(stack->property("currentItem").value<QQuickItem *>()->objectName(), QStringLiteral("splashPage"));

    // Open every route once: each page loads without a QML warning.
    for (const QString &address : {"/login", "/register", "/forgot_password", "/change_password"}) {
        Navigator::instance()->push(address);
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        Navigator::instance()->back();
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
    }
    QVERIFY2(foreign.collected().isEmpty(), qPrintable(foreign.collected().join('\n')));
}

void StartupTest::storedSettingsChooseRouteAndTheme_data()
{
    QTest::addColumn<QByteArray>("preferences");
    QTest::addColumn<QString>("expectedLine");

    QTest::newRow("nothing stored") << QByteArray("{}") << "started on /splash in en light";
    QTest::newRow("dark theme") << QByteArray(R"({"theme":"dark"})") << "started on /splash in en dark";
    // The data expects a stored "blue" theme to start dark too.
    QTest::newRow("any other theme is dark") << QByteArray(R"({"theme":"blue"})") << "started on /splash in en dark";
    QTest::newRow("signed in, Persian") << QByteArray(
        R"({"language":"fa","user":"{\"uid\":\"u1\",\"email\":\"ana@example.org\"}"})")
                                        << "started on /sets in fa light";
    // A stored user with an empty e-mail starts signed out on /splash.
    QTest::newRow("empty e-mail is signed out")
        << QByteArray(R"({"user":"{\"uid\":\"u1\",\"email\":\"\"}"})") << "started on /splash in en light";
}

// The real program, started as a learner would, with prepared preferences.
void StartupTest::storedSettingsChooseRouteAndTheme()
{
    QFETCH(QByteArray, preferences);
    QFETCH(QString, expectedLine);

    QTemporaryDir home;
    // Written where the app reads preferences: config/vocaby under XDG_CONFIG_HOME.
    QDir().mkpath(home.filePath("config/vocaby"));
    QFile file(home.filePath("config/vocaby/preferences.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(preferences);
    file.close();

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("VOCABY_SECRET_STORE", "file");
    // The offscreen platform needs no display; the logging rule turns on the info category that
    // prints the "started on" line.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "vocaby.startup.info=true");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(VOCABY_CLIENT_BINARY, {});
    QVERIFY(program.waitForStarted());

    QByteArray errors;
    // Each poll appends the newly arrived standard error; wait up to 60 s for "started on", then
    // up to 5 s for the newline that ends that line, so the whole line is compared.
    QTRY_VERIFY_WITH_TIMEOUT((errors += program.readAllStandardError()).contains("started on"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT((errors += program.readAllStandardError()).contains("\n")
                                 && errors.indexOf('\n', errors.indexOf("started on")) > 0,
                             5000);
    // The program keeps running after start-up, so it is stopped before its output is checked.
    program.terminate();
    program.waitForFinished(5000);
    QVERIFY2(errors.contains(expectedLine.toUtf8()), errors.constData());
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
