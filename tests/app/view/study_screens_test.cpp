/*
 * Opens the flashcard and exam pages of the running app on a set of five words and presses their
 * buttons by emitting clicked. It checks the counters, the result counts, the exam feedback and
 * the AI dictionary sheet. initTestCase isolates the environment, starts the server and begins
 * collecting messages before the app starts, then signs up a test account and stores the words one
 * at a time. Any collected message fails the suite in cleanupTestCase, after the server has
 * stopped. Two slots change the interface language or the server address and restore it before
 * they return.
 */
#include "api/words.h"
#include "config/app_config.h"
#include "features/language_helper.h"
#include "helpers/snack_controller.h"
#include "helpers/snackbar_helper.h"
#include "navigation/navigator.h"
#include "support/foreign_messages.h"
#include "support/isolated_environment.h"
#include "support/quick_items.h"
#include "support/running_app.h"
#include "support/test_accounts.h"
#include "support/test_server.h"
#include "support/test_sets.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

// The flashcard and exam screens as QML pages against the real server: the
// buttons drive the practice and the exam, and no page logs a QML warning.
class StudyScreensTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void flashcardsToTheResultPage();
    void examAnswerShowsFeedbackThenTurns();
    void examOptionsAreTheWordsAsWritten();
    void aiDictionaryOpensWithoutTheLastAnswer();

private:
    QQuickItem *page() const { return m_app.page(); }
    // Finds an item on the current page by its object name.
    QQuickItem *item(const QString &name) const { return m_app.item(name); }
    // An item anywhere in the window, opened dialogs included.
    QQuickItem *inWindow(const QString &name) const { return findItem(m_app.window(), name); }
    // Navigates to the address and reports whether the page with that object name is shown.
    bool open(const QString &address, const QString &pageName) { return m_app.open(address, pageName); }
    // Emits the button's clicked signal directly, so no mouse position and no visibility check is
    // involved.
    static void press(QQuickItem *button) { QMetaObject::invokeMethod(button, "clicked"); }

    std::unique_ptr<IsolatedEnvironment> m_environment;
    std::unique_ptr<ForeignMessages> m_foreign;
    TestServer m_server;
    TestAccount m_account;
    RunningApp m_app;
    QString m_setId;
};

void StudyScreensTest::initTestCase()
{
    m_environment = std::make_unique<IsolatedEnvironment>();
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_foreign = std::make_unique<ForeignMessages>();
    const QString failed = m_app.start(QSize(900, 800));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    m_account = signUp(m_server, "Ines", "ines@example.org");
    QVERIFY(signInAs(m_account));
    m_setId = addTestSet(m_account, "Weather");
    QVERIFY(!m_setId.isEmpty());
    // A flat list read in pairs: the even entry is the word and the odd one its meaning, which
    // gives five words.
    const QStringList pairs = {"rain", "baran", "snow", "barf", "sun", "aftab", "wind", "bad", "cloud", "abr"};
    for (int i = 0; i < pairs.size(); i += 2) {
        std::optional<ParseResult<bool>> stored;
        // Each word is stored and confirmed before the next one is sent.
        Words::addWord("en", pairs[i + 1], m_setId, "fa", pairs[i], std::nullopt, this,
                       [&](const ParseResult<bool> &r) { stored = r; });
        QTRY_VERIFY_WITH_TIMEOUT(stored.has_value() && stored->ok() && stored->value(), 10000);
    }
}

void StudyScreensTest::cleanupTestCase()
{
    // Read before the collector is destroyed and checked after the server stops, so the server
    // stops even when the check fails.
    const QStringList foreign = m_foreign->collected();
    m_foreign.reset();
    m_server.stop();
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join('\n')));
}

void StudyScreensTest::flashcardsToTheResultPage()
{
    QVERIFY(open("/flashcard/?setId=" + m_setId + "&from=en&to=fa", "flashcardPage"));
    QTRY_COMPARE_WITH_TIMEOUT(item("positionCounter")->property("text").toString(), QStringLiteral("1 / 5"), 10000);
    // "Show" reveals the meaning on the bottom card.
    QQuickItem *meaning = nullptr;
    QTRY_VERIFY((meaning = item("meaningText")) != nullptr);
    // The meaning shows "?" until "Show" is pressed.
    QCOMPARE(meaning->property("text").toString(), QStringLiteral("?"));
    press(item("showButton"));
    QTRY_VERIFY(meaning->property("text").toString() != QStringLiteral("?"));

    // Three "I know", two "I dont know": each turns the page.
    for (int i = 0; i < 5; ++i) {
        press(item(i < 3 ? "knowButton" : "dontKnowButton"));
        const QString next = i < 4 ? QString("%1 / 5").arg(i + 2) : QStringLiteral("5 / 5");
        QTRY_COMPARE_WITH_TIMEOUT(item("positionCounter")->property("text").toString(), next, 5000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(item("resultPage") && item("resultPage")->isVisible(), 5000);
    // Three words known and two not, as pressed.
    QCOMPARE(item("passedCounter")->property("text").toString(), QStringLiteral("3"));
    QCOMPARE(item("unpassedCounter")->property("text").toString(), QStringLiteral("2"));
    QCOMPARE(item("passedCount")->property("text").toString(), QStringLiteral("Passed Count: 3"));
    QVERIFY(item("repeatUnpassedChip")->isVisible());

    // "Repeat Unpassed": a run of the two cards.
    press(item("repeatUnpassedChip"));
    // Only the two unknown words run again.
    QTRY_COMPARE_WITH_TIMEOUT(item("positionCounter")->property("text").toString(), QStringLiteral("1 / 2"), 5000);

    // Back to the words screen of the set.
    press(item("backButton"));
    QTRY_COMPARE_WITH_TIMEOUT(page()->objectName(), QStringLiteral("wordsPage"), 10000);
}

void StudyScreensTest::examAnswerShowsFeedbackThenTurns()
{
    QVERIFY(open("/exam/?setId=" + m_setId + "&from=en&to=fa&lang=word&type=true_false", "examPage"));
    QTRY_VERIFY_WITH_TIMEOUT(item("examPosition") && item("examPosition")->isVisible(), 10000);
    QCOMPARE(item("examPosition")->property("text").toString(), QStringLiteral("1 / 5"));
    QQuickItem *first = item("question_0");
    QVERIFY(first);
    QVERIFY(!findItem(first, "questionText")->property("text").toString().isEmpty());
    auto *feedback = m_app.window()->findChild<QObject *>("examFeedback");
    QVERIFY(feedback);
    // In a true_false exam the answer shows the feedback, which hides itself within three seconds
    // before the next question.
    press(findItem(first, "yesButton"));
    QTRY_VERIFY(feedback->property("visible").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(!feedback->property("visible").toBool(), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(item("examPosition")->property("text").toString(), QStringLiteral("2 / 5"), 3000);
}

// Options are the set's own texts, never looked up in the interface
// language: meanings that are also keys of the tables ("success", which
// German shows as "Erledigt") stay as they are.
void StudyScreensTest::examOptionsAreTheWordsAsWritten()
{
    const QString setId = addTestSet(m_account, "Keys");
    QVERIFY(!setId.isEmpty());
    // These meanings are chosen to match keys of the translation tables, so looking them up in
    // German would change them.
    const QStringList meanings = {"success", "set.created", "set.updated", "logout.success"};
    const QStringList words = {"shut", "erase", "return", "display"};
    for (int i = 0; i < meanings.size(); ++i) {
        std::optional<ParseResult<bool>> stored;
        Words::addWord("en", meanings[i], setId, "fa", words[i], std::nullopt, this,
                       [&](const ParseResult<bool> &r) { stored = r; });
        QTRY_VERIFY_WITH_TIMEOUT(stored.has_value() && stored->ok() && stored->value(), 10000);
    }
    // English comes back when the test ends, also on an early return from a failed check.
    const auto english = qScopeGuard([] { LanguageHelper::instance().changeLanguage("en"); });
    LanguageHelper::instance().changeLanguage("de");
    QVERIFY(open("/exam/?setId=" + setId + "&from=en&to=fa&lang=word&type=multiple_choice", "examPage"));
    QTRY_VERIFY_WITH_TIMEOUT(item("examPosition") && item("examPosition")->isVisible(), 10000);
    QQuickItem *first = item("question_0");
    QVERIFY(first);
    QStringList shown;
    // The set has four words, so the four options are all of the meanings; sorting both lists
    // compares them regardless of order.
    for (int i = 0; i < 4; ++i)
        shown << findItem(first, "option_" + QString::number(i))->property("text").toString();
    shown.sort();
    QStringList expected = meanings;
    expected.sort();
    QCOMPARE(shown, expected);
}

void StudyScreensTest::aiDictionaryOpensWithoutTheLastAnswer()
{
    QVERIFY(open("/flashcard/?setId=" + m_setId + "&from=en&to=de", "flashcardPage"));
    QTRY_COMPARE_WITH_TIMEOUT(item("positionCounter")->property("text").toString(), QStringLiteral("1 / 5"), 10000);
    press(item("aiDictionaryButton"));
    QQuickItem *sections = nullptr;
    // The assistant reply can be slow, so it gets its own timeout; the status line stays hidden
    // while the sections show.
    QTRY_VERIFY_WITH_TIMEOUT((sections = inWindow("aiDictionarySections")) && sections->isVisible(), kAssistantReplyMs);
    QQuickItem *status = inWindow("aiDictionaryStatus");
    QVERIFY(status && !status->isVisible());
    press(inWindow("aiDictionaryCloseButton"));

    // The next opening fails: its error shows, and nothing of the last answer.
    const QString address = AppConfig::instance().serverBaseUrl();
    AppConfig::instance().override("server/base_url", "http://127.0.0.1:9/api/");
    press(item("aiDictionaryButton"));
    // Checked at once after the press: the sections of the last answer are hidden before any reply
    // arrives.
    QVERIFY(!sections->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(status->isVisible(), 20000);
    // Restored as soon as the error shows, so later requests reach the server again.
    AppConfig::instance().override("server/base_url", address);
    QVERIFY(!sections->isVisible());
    const SnackController *bar = SnackbarHelper::instance()->current();
    QVERIFY(bar && bar->isShown());
    // The status line repeats the snackbar's error rather than showing a "Not found" text.
    QCOMPARE(status->property("text").toString(), bar->message);
    QVERIFY(status->property("text").toString() != QStringLiteral("Not found"));
    press(inWindow("aiDictionaryCloseButton"));
    SnackbarHelper::closeAll();
}

QTEST_MAIN(StudyScreensTest)
#include "study_screens_test.moc"
