/*
 * Qt Test cases that drive the Navigator singleton's route stack and check where it ends up.
 * Navigator's pushPage, replacePage and replaceAllPages signals all reach PageBuilder, which
 * creates the controller each page would declare, so route guards, required-parameter checks and
 * the refresh on coming back act on real Controller objects. The singleton, storage and builder
 * are shared by every case: init sets the language back to English, and cleanup returns the stack
 * to /splash and drops every built page. Each case sets the sign-in state first through the "user"
 * storage key.
 */
#include "controllers/auth_controller.h"
#include "controllers/safe_controller.h"
#include "controllers/splash_controller.h"
#include "features/language_helper.h"
#include "helpers/app_translations.h"
#include "helpers/store_helper.h"
#include "navigation/controller_registry.h"
#include "navigation/navigator.h"

#include <QObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <vector>

// Screens as the navigation sees them: controllers that count the refreshes
// the observer asks for.
namespace probe {
// Counts fetchAllSets calls; Q_INVOKABLE makes the method callable by name through Qt's
// meta-object system, and observerRefreshesScreensComingBack reads the count after each back().
class SetsController : public SafeController
{
    Q_OBJECT
public:
    using SafeController::SafeController;
    int fetches = 0;
    Q_INVOKABLE void fetchAllSets() { ++fetches; }
};

class WordsController : public SafeController
{
    Q_OBJECT
public:
    using SafeController::SafeController;
    int updates = 0;
    Q_INVOKABLE void updateProgress() { ++updates; }
    // Makes a /words address that lacks setId, from or to fail the parameter check, which
    // missingParameterEndsOnSets expects to send the learner to /sets.
    QStringList requiredParameters() const override { return {"setId", "from", "to"}; }
};

// Derives from Controller rather than SafeController and only counts the onInit and onClose hooks,
// so controllerLifecycle can check that each runs exactly once.
class ClosingController : public Controller
{
    Q_OBJECT
public:
    using Controller::Controller;
    int inits = 0;
    int closes = 0;
    void onInit() override { ++inits; }
    void onClose() override { ++closes; }
};
} // namespace probe

// Builds the controllers a page would declare, the way the QML pages do.
class PageBuilder : public QObject
{
    Q_OBJECT
public:
    std::vector<std::unique_ptr<QObject>> pages;
    QStringList built;

    void build(const QString &pageUrl)
    {
        // Keeps the file name without its extension, e.g. a URL ending in "/WordsPage.qml" gives
        // "WordsPage", which picks the controller type below.
        const QString page = pageUrl.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
        built << page;
        // The holder parents the controller, and keeping it in pages keeps the controller alive
        // until cleanup clears the vector.
        auto holder = std::make_unique<QObject>();
        Controller *controller = nullptr;
        if (page == QLatin1String("SetsPage"))
            controller = new probe::SetsController(holder.get());
        else if (page == QLatin1String("WordsPage"))
            controller = new probe::WordsController(holder.get());
        else if (page == QLatin1String("SplashPage"))
            controller = new SplashController(holder.get());
        else if (page == QLatin1String("ExamPage")) {
            // The exam page uses a plain SafeController that gets its five required parameters at
            // run time, so an address without "type" fails the check.
            auto *exam = new SafeController(holder.get());
            exam->setRequiredParameters({"setId", "from", "to", "lang", "type"});
            controller = exam;
        } else if (page == QLatin1String("LoginPage"))
            controller = new probe::ClosingController(holder.get());
        else
            controller = new SafeController(holder.get());
        // Called by hand, as the QML engine would once the object is built; only after it can the
        // tests find the controller through ControllerRegistry.
        controller->componentComplete();
        pages.push_back(std::move(holder));
    }
};

class NavigatorTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void signedOutGuardedRouteEndsOnSplash();
    void missingParameterEndsOnSets_data();
    void missingParameterEndsOnSets();
    void completeParametersStay();
    void observerRefreshesScreensComingBack();
    void dialogsCloseFirstAndAreIgnored();
    void controllerLifecycle();
    void languageRoute_data();
    void languageRoute();
    void popAndPushCarriesArguments();

private:
    void signIn(bool signedIn);
    QStringList addresses() const;
    void settle();

    // One builder for the whole run, connected once in initTestCase.
    PageBuilder m_builder;
};

void NavigatorTest::initTestCase()
{
    // Test mode keeps storage writes out of the user's real standard locations.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("VOCABY_SECRET_STORE", "file");
    storage().init();
    // Storage may finish loading after init() returns, so wait until it reports loaded.
    QTRY_VERIFY(storage().isLoaded());
    AppTranslations::instance().init(LanguageHelper::localeNames());
    // All three page signals go to build, so any kind of page change creates controllers.
    connect(Navigator::instance(), &Navigator::pushPage, &m_builder, &PageBuilder::build);
    connect(Navigator::instance(), &Navigator::replacePage, &m_builder, &PageBuilder::build);
    connect(Navigator::instance(), &Navigator::replaceAllPages, &m_builder, &PageBuilder::build);
}

void NavigatorTest::init()
{
    // languageRoute changes both the saved and the active language, so every case starts from
    // English again.
    storage().save("language", "en");
    AppTranslations::instance().setLanguage("en");
}

void NavigatorTest::cleanup()
{
    // Settle before clearing the pages, so queued hooks for the replaced routes run while their
    // controllers still exist.
    Navigator::instance()->replaceAll("/splash");
    settle();
    m_builder.pages.clear();
    m_builder.built.clear();
}

void NavigatorTest::signIn(bool signedIn)
{
    if (signedIn)
        storage().save("user", R"({"uid":"u1","email":"ana@example.org","name":"Ana"})");
    else
        storage().remove("user");
    // The sign-in state may follow the storage change only after events run, hence the retrying
    // compare.
    QTRY_COMPARE(AuthController::isLogin(), signedIn);
}

QStringList NavigatorTest::addresses() const
{
    QStringList result;
    for (const RouteRecord &record : Navigator::instance()->records())
        result << record.address;
    return result;
}

// Lets every queued ready hook and page change run.
void NavigatorTest::settle()
{
    // A fixed five rounds, because one round can queue more events for the next.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A signed-out learner pushing a guarded route loses the whole stack, including /login, and ends
// with /splash alone.
void NavigatorTest::signedOutGuardedRouteEndsOnSplash()
{
    signIn(false);
    Navigator::instance()->replaceAll("/login");
    Navigator::instance()->push("/words?setId=1&from=en&to=fa");
    QTRY_COMPARE(addresses(), QStringList{"/splash"});
}

void NavigatorTest::missingParameterEndsOnSets_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("empty set id") << "/words?setId=&from=en&to=fa";
    QTest::newRow("missing to") << "/words/?setId=1&from=en";
    QTest::newRow("exam without type") << "/exam/?setId=1&from=en&to=fa&lang=both";
}

void NavigatorTest::missingParameterEndsOnSets()
{
    QFETCH(QString, address);
    signIn(true);
    Navigator::instance()->replaceAll("/sets");
    Navigator::instance()->push("/statistics");
    Navigator::instance()->push(address);
    // The failing push lands on /sets on top of the existing records instead of clearing them.
    QTRY_COMPARE(addresses(), (QStringList{"/sets", "/statistics", "/sets"}));
}

void NavigatorTest::completeParametersStay()
{
    signIn(true);
    Navigator::instance()->replaceAll("/sets");
    // Three spellings of the same route: currentAddress keeps each spelling as given while the
    // parsed parameters are identical.
    const QStringList forms = {"/words?setId=1&from=en&to=fa", "/words/?setId=1&from=en&to=fa",
                               "words?setId=1&from=en&to=fa"};
    for (const QString &address : forms) {
        Navigator::instance()->push(address);
        settle();
        QCOMPARE(Navigator::instance()->currentAddress(), address);
        QCOMPARE(Navigator::instance()->top()->parameters, (QVariantMap{{"setId", "1"}, {"from", "en"}, {"to", "fa"}}));
        // Going back to /sets before the next form keeps each push on the same base.
        Navigator::instance()->back();
    }
    Navigator::instance()->push("/exam/?setId=1&from=en&to=fa&lang=both&type=mix");
    settle();
    // currentPath drops the trailing slash and the query.
    QCOMPARE(Navigator::instance()->currentPath(), QStringLiteral("/exam"));
}

void NavigatorTest::observerRefreshesScreensComingBack()
{
    signIn(true);
    // Stack /sets, /words, /flashcard; each back() should refresh only the screen that becomes
    // visible.
    Navigator::instance()->replaceAll("/sets?folderId=f1");
    Navigator::instance()->push("/words/?setId=1&from=en&to=fa");
    Navigator::instance()->push("/flashcard/?setId=1&from=en&to=fa");
    settle();
    auto *sets = ControllerRegistry::instance().find<probe::SetsController>();
    auto *words = ControllerRegistry::instance().find<probe::WordsController>();
    QVERIFY(sets && words);

    Navigator::instance()->back();
    // Checked without settling, so the refresh happens inside back(): leaving /flashcard calls
    // updateProgress once and leaves the sets controller alone.
    QCOMPARE(words->updates, 1);
    QCOMPARE(sets->fetches, 0);

    Navigator::instance()->back();
    QCOMPARE(sets->fetches, 1);
    QCOMPARE(addresses(), QStringList{"/sets?folderId=f1"});
    // nothing below the last page
    Navigator::instance()->back();
    QCOMPARE(addresses(), QStringList{"/sets?folderId=f1"});
}

void NavigatorTest::dialogsCloseFirstAndAreIgnored()
{
    signIn(true);
    Navigator::instance()->replaceAll("/sets");
    Navigator::instance()->push("/words?setId=1&from=en&to=fa");
    settle();
    auto *words = ControllerRegistry::instance().find<probe::WordsController>();
    QVERIFY(words);

    // Any QObject can be registered as an open dialog; back() then emits closePopup for it instead
    // of popping /words, and no screen is refreshed.
    QObject dialog;
    dialog.setObjectName("wordDialog");
    QSignalSpy closeRequests(Navigator::instance(), &Navigator::closePopup);
    Navigator::instance()->popupOpened(&dialog);
    Navigator::instance()->back();
    QCOMPARE(closeRequests.size(), 1);
    QCOMPARE(closeRequests.first().first().value<QObject *>(), &dialog);
    QCOMPARE(words->updates, 0);
    QCOMPARE(Navigator::instance()->currentPath(), QStringLiteral("/words"));

    // A dialog closed by its own button leaves the record too.
    Navigator::instance()->popupOpened(&dialog);
    // Closing it without back() removes it too, leaving only the two page records, again with no
    // refresh.
    Navigator::instance()->popupClosed(&dialog);
    QCOMPARE(Navigator::instance()->records().size(), 2);
    QCOMPARE(words->updates, 0);
}

// login->closes can still be read after back() because the holder in m_builder.pages owns the
// controller until cleanup.
void NavigatorTest::controllerLifecycle()
{
    signIn(false);
    Navigator::instance()->replaceAll("/splash");
    Navigator::instance()->push("/login");
    settle();
    auto *login = ControllerRegistry::instance().find<probe::ClosingController>();
    QVERIFY(login);
    QCOMPARE(login->inits, 1);
    QVERIFY(login->isReady());
    QCOMPARE(login->closes, 0);

    Navigator::instance()->back();
    QCOMPARE(login->closes, 1);
    QVERIFY(!ControllerRegistry::instance().find<probe::ClosingController>());
}

void NavigatorTest::languageRoute_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("supported") << "fa"
                               << "fa";
    QTest::newRow("unsupported") << "xx"
                                 << "en";
}

// Rows: "fa" is kept, while the unknown "xx" falls back to English; either way the result is also
// saved.
void NavigatorTest::languageRoute()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    signIn(false);
    Navigator::instance()->replaceAll("/splash");
    Navigator::instance()->push("/login");
    Navigator::instance()->push("/ln/" + code);
    settle();
    QTRY_COMPARE(AppTranslations::instance().language(), expected);
    QCOMPARE(storage().read<QString>("language", "en"), expected);
    // The welcome screen becomes the only route about 100 ms later.
    QCOMPARE(addresses().size(), 3);
    QTRY_COMPARE(addresses(), QStringList{"/splash"});
}

// popAndPush drops /words and pushes /flashcard in one step; the list given is stored under the
// new record's id and read back through argumentsOf.
void NavigatorTest::popAndPushCarriesArguments()
{
    signIn(true);
    Navigator::instance()->replaceAll("/sets");
    Navigator::instance()->push("/words?setId=1&from=en&to=fa");
    Navigator::instance()->popAndPush("/flashcard/?setId=1&from=en&to=fa", QVariantList{1, 2, 3});
    settle();
    QCOMPARE(addresses(), (QStringList{"/sets", "/flashcard/?setId=1&from=en&to=fa"}));
    QCOMPARE(Navigator::instance()->argumentsOf(Navigator::instance()->top()->id), QVariant(QVariantList{1, 2, 3}));
}

QTEST_MAIN(NavigatorTest)
#include "navigator_test.moc"
