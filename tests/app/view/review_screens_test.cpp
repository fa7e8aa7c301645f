#include "api/api_interface.h"
#include "api/flashcards.h"
#include "api/words.h"
#include "controllers/flashcard_controller.h"
#include "features/language_helper.h"
#include "helpers/app_translations.h"
#include "helpers/local_time_zone.h"
#include "helpers/snack_controller.h"
#include "helpers/snackbar_helper.h"
#include "helpers/store_helper.h"
#include "helpers/study_keys.h"
#include "support/foreign_messages.h"
#include "support/isolated_environment.h"
#include "support/quick_items.h"
#include "support/running_app.h"
#include "support/test_accounts.h"
#include "support/test_server.h"
#include "support/test_sets.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

// Today's review on the sets and flashcard screens against a real server
// whose clock the test moves: the due counts follow answers and days, the
// review runs over the due words in the server's order, and an answer is
// taken back through the screen.
class ReviewScreensTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void dueCountFollowsAnswersAndDays();
    void undoTakesBackTheLastAnswer();
    void keysDriveTheFlashcardPage();
    void shortcutsCanBeChanged();
    void statisticsShowStreaksAcrossAMissedDay();
    void reviewSettingsChangeTodaysReview();

private:
    QQuickItem *page() const { return m_app.page(); }
    QQuickItem *item(const QString &name) const { return m_app.item(name); }
    bool open(const QString &address, const QString &pageName) { return m_app.open(address, pageName); }
    static void press(QQuickItem *button) { QMetaObject::invokeMethod(button, "clicked"); }
    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    // The server's "now", as its test clock reads it.
    void setDay(const QString &moment);
    // Adds words (word, meaning, word, meaning, ...) to a set; gives their ids
    // in the order added, or none when one failed.
    QStringList addWords(const QString &setId, const QStringList &pairs);
    // The reply of an API GET, or null when it failed.
    nlohmann::ordered_json get(const QString &path);
    // Waits for the sets screen's count of words to review today.
    bool dueTotalIs(const QString &expected);
    // A key as a Persian keyboard sends it: its own character and key code,
    // the physical key's native scan code.
    void persianKey(int key, const QString &text, quint32 scanCode);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_app.window(), key, modifiers);
    }
    bool opened(const QString &popupName) const
    {
        QQuickItem *popup = findItem(m_app.window(), popupName);
        return popup && popup->isVisible();
    }

    std::unique_ptr<IsolatedEnvironment> m_environment;
    std::unique_ptr<ForeignMessages> m_foreign;
    QTemporaryDir m_clockDir;
    TestServer m_server;
    TestAccount m_account;
    RunningApp m_app;
    QString m_setId;
};

void ReviewScreensTest::setDay(const QString &moment)
{
    QFile clock(m_clockDir.filePath("clock"));
    QVERIFY(clock.open(QIODevice::WriteOnly | QIODevice::Truncate));
    clock.write(moment.toUtf8());
}

QStringList ReviewScreensTest::addWords(const QString &setId, const QStringList &pairs)
{
    for (int i = 0; i + 1 < pairs.size(); i += 2) {
        std::optional<ParseResult<bool>> stored;
        Words::addWord("en", pairs[i + 1], setId, "fa", pairs[i], std::nullopt, this,
                       [&](const ParseResult<bool> &r) { stored = r; });
        if (!QTest::qWaitFor([&] { return stored.has_value(); }, 10000) || !stored->ok() || !stored->value())
            return {};
    }
    std::optional<ParseResult<QList<WordModel>>> listed;
    Words::getAllWords({{"set_id", setId}}, this, [&](const ParseResult<QList<WordModel>> &r) { listed = r; });
    if (!QTest::qWaitFor([&] { return listed.has_value(); }, 10000) || !listed->ok())
        return {};
    QList<WordModel> words = listed->value();
    QStringList ids;
    for (int i = 0; i + 1 < pairs.size(); i += 2) {
        const auto found =
            std::find_if(words.begin(), words.end(), [&](const WordModel &w) { return w.word == pairs[i]; });
        if (found == words.end())
            return {};
        ids << found->id;
    }
    return ids;
}

nlohmann::ordered_json ReviewScreensTest::get(const QString &path)
{
    std::optional<ApiResult> reply;
    ApiInteface::get(path, this, [&](const ApiResult &result) { reply = result; });
    if (!QTest::qWaitFor([&] { return reply.has_value(); }, 10000) || !reply->ok())
        return nullptr;
    return reply->value();
}

bool ReviewScreensTest::dueTotalIs(const QString &expected)
{
    return QTest::qWaitFor([&] { return text("dueTotal") == expected; }, 10000);
}

void ReviewScreensTest::persianKey(int key, const QString &text, quint32 scanCode)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, scanCode, 0, 0, text);
        QGuiApplication::sendEvent(m_app.window(), &event);
    }
}

void ReviewScreensTest::initTestCase()
{
    m_environment = std::make_unique<IsolatedEnvironment>();
    setDay("2026-03-02T12:00:00Z");
    m_server.setExtraArguments({"--test-clock", m_clockDir.filePath("clock")});
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_foreign = std::make_unique<ForeignMessages>();
    const QString failed = m_app.start(QSize(900, 800));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    m_account = signUp(m_server, "Rosa", "rosa@example.org");
    QVERIFY(signInAs(m_account));
    m_setId = addTestSet(m_account, "Weather");
    QVERIFY(!m_setId.isEmpty());
    QCOMPARE(addWords(m_setId, {"rain", "baran", "snow", "barf", "sun", "aftab"}).size(), 3);
}

void ReviewScreensTest::cleanupTestCase()
{
    const QStringList foreign = m_foreign->collected();
    m_foreign.reset();
    m_server.stop();
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join('\n')));
}

void ReviewScreensTest::dueCountFollowsAnswersAndDays()
{
    // Three new words: all of them are today's review, on the screen and in
    // the set's row.
    QVERIFY(open("/sets", "setsPage"));
    QVERIFY(dueTotalIs("Due today: 3"));
    QQuickItem *row = item("setRow_" + m_setId);
    QVERIFY(row);
    QCOMPARE(findItem(row, "dueCount")->property("text").toString(), QStringLiteral("3"));

    // The set's badge opens its review: the new words in the order they
    // were added, not shuffled.
    press(findItem(row, "dueBadge"));
    QTRY_COMPARE_WITH_TIMEOUT(page()->objectName(), QStringLiteral("flashcardPage"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(text("positionCounter"), QStringLiteral("1 / 3"), 10000);
    QVERIFY(!item("restartButton")->isVisible());
    auto *flashcards = qobject_cast<FlashcardController *>(page()->property("controller").value<QObject *>());
    QVERIFY(flashcards);
    QStringList order;
    for (const WordModel &word : flashcards->words())
        order << word.word;
    QCOMPARE(order, QStringList({"rain", "snow", "sun"}));
    for (int i = 0; i < 3; ++i) {
        press(item("knowButton"));
        QTRY_COMPARE_WITH_TIMEOUT(text("positionCounter"), QString("%1 / 3").arg(std::min(i + 2, 3)), 5000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(item("resultPage") && item("resultPage")->isVisible(), 5000);

    // The answers carried the learner's zone; today's review is done.
    QTRY_COMPARE_WITH_TIMEOUT(get("review/settings")["data"].value("time_zone", ""),
                              LocalTimeZone::name().toStdString(), 10000);
    press(item("backButton"));
    QTRY_COMPARE_WITH_TIMEOUT(page()->objectName(), QStringLiteral("setsPage"), 10000);
    QVERIFY(dueTotalIs("Nothing to review today"));
    QVERIFY(!findItem(item("setRow_" + m_setId), "dueBadge")->isVisible());

    // Ten days on, the three words are due again.
    setDay("2026-03-12T12:00:00Z");
    QMetaObject::invokeMethod(page()->property("controller").value<QObject *>(), "fetchAllSets");
    QVERIFY(dueTotalIs("Due today: 3"));
}

void ReviewScreensTest::undoTakesBackTheLastAnswer()
{
    QVERIFY(open("/sets", "setsPage"));
    QVERIFY(dueTotalIs("Due today: 3"));
    press(item("reviewAllButton"));
    QTRY_COMPARE_WITH_TIMEOUT(page()->objectName(), QStringLiteral("flashcardPage"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(text("positionCounter"), QStringLiteral("1 / 3"), 10000);
    QQuickItem *undo = item("undoButton");
    QVERIFY(!undo->isEnabled());

    press(item("knowButton"));
    QTRY_COMPARE_WITH_TIMEOUT(text("positionCounter"), QStringLiteral("2 / 3"), 5000);
    QCOMPARE(text("passedCounter"), QStringLiteral("1"));
    QTRY_VERIFY_WITH_TIMEOUT(undo->isEnabled(), 10000);
    QCOMPARE(get("review/due")["data"].value("due", -1), 2);

    // Taken back: the first card again, unmarked, and due again on the server.
    press(undo);
    QTRY_COMPARE_WITH_TIMEOUT(text("positionCounter"), QStringLiteral("1 / 3"), 10000);
    QCOMPARE(text("passedCounter"), QStringLiteral("0"));
    QVERIFY(!undo->isEnabled());
    const SnackController *bar = SnackbarHelper::instance()->current();
    QVERIFY(bar && bar->isShown());
    QCOMPARE(bar->message, ::tr("review.undone"));
    QCOMPARE(get("review/due")["data"].value("due", -1), 3);
    SnackbarHelper::closeAll();
}

// The keys drive the real flashcard page, also from a Persian layout (by the
// physical key) and mirrored (the arrows follow the mirrored answer bar).
void ReviewScreensTest::keysDriveTheFlashcardPage()
{
    QVERIFY(open("/flashcard/?setId=" + m_setId + "&from=en&to=fa", "flashcardPage"));
    QTRY_COMPARE_WITH_TIMEOUT(text("positionCounter"), QStringLiteral("1 / 3"), 10000);
    QTRY_VERIFY(page()->hasActiveFocus());
    auto *flashcards = qobject_cast<FlashcardController *>(page()->property("controller").value<QObject *>());

    key(Qt::Key_Space);
    QTRY_VERIFY(flashcards->answerText() != QStringLiteral("?"));
    key(Qt::Key_Return);
    QTRY_COMPARE(flashcards->answerText(), QStringLiteral("?"));

    key(Qt::Key_2); // "I know"
    QTRY_COMPARE_WITH_TIMEOUT(text("positionCounter"), QStringLiteral("2 / 3"), 5000);
    QCOMPARE(text("passedCounter"), QStringLiteral("1"));
    persianKey(0x06F1, QStringLiteral("۱"), 10); // "۱" where "1" is: "I don't know"
    QTRY_COMPARE_WITH_TIMEOUT(text("positionCounter"), QStringLiteral("3 / 3"), 5000);
    QCOMPARE(text("passedCounter"), QStringLiteral("1"));

    // Ctrl+Z takes the "I don't know" back, once recorded.
    QTRY_VERIFY_WITH_TIMEOUT(item("undoButton")->isEnabled(), 10000);
    key(Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(text("positionCounter"), QStringLiteral("2 / 3"), 10000);
    SnackbarHelper::closeAll();

    // Mirrored, "I know" is the button on the left: so is the Left arrow.
    const auto english = qScopeGuard([] { LanguageHelper::instance().changeLanguage("en"); });
    LanguageHelper::instance().changeLanguage("fa");
    QTRY_VERIFY(page()->property("mirrored").toBool());
    key(Qt::Key_Left);
    QTRY_COMPARE_WITH_TIMEOUT(text("positionCounter"), QStringLiteral("3 / 3"), 5000);
    QCOMPARE(text("passedCounter"), QStringLiteral("2"));
    LanguageHelper::instance().changeLanguage("en");
    QTRY_VERIFY(!page()->property("mirrored").toBool());

    // "ث" where "E" is: the edit dialog; Esc closes it, then leaves.
    persianKey(0x062B, QStringLiteral("ث"), 26);
    QTRY_VERIFY(opened("wordEditor"));
    key(Qt::Key_Escape);
    QTRY_VERIFY(!opened("wordEditor"));
    QTRY_VERIFY(page()->hasActiveFocus());
    key(Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(page()->objectName(), QStringLiteral("wordsPage"), 10000);
}

// F1 and "?" (Shift+/ or, on a Persian layout, "؟" on the same key) open the
// list of keys; a key changed there drives the page and is kept.
void ReviewScreensTest::shortcutsCanBeChanged()
{
    const auto defaults = qScopeGuard([] { StudyKeys::instance()->resetAll(); });
    QVERIFY(open("/flashcard/?setId=" + m_setId + "&from=en&to=fa", "flashcardPage"));
    QTRY_COMPARE_WITH_TIMEOUT(text("positionCounter"), QStringLiteral("1 / 3"), 10000);
    QTRY_VERIFY(page()->hasActiveFocus());
    key(Qt::Key_F1);
    QTRY_VERIFY(opened("shortcut_know"));
    // The rows are built again whenever a key changes.
    const auto knowKeys = [this] {
        return findItem(findItem(m_app.window(), "shortcut_know"), "shortcutKeys")->property("text").toString();
    };
    QCOMPARE(knowKeys(), QStringLiteral("2 / →"));
    press(findItem(findItem(m_app.window(), "shortcut_know"), "changeShortcut"));
    QTRY_COMPARE(knowKeys(), ::tr("Press a key…"));
    persianKey(0x0646, QStringLiteral("ن"), 45); // the key of "K"
    QTRY_COMPARE(knowKeys(), QStringLiteral("K"));
    QCOMPARE(storage().readStringList("study_key_know"), QStringList{"K"});
    key(Qt::Key_Escape);
    QTRY_VERIFY(!opened("shortcut_know"));

    QTRY_VERIFY(page()->hasActiveFocus());
    key(Qt::Key_2); // no longer "I know"
    key(Qt::Key_K);
    QTRY_COMPARE_WITH_TIMEOUT(text("passedCounter"), QStringLiteral("1"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(text("positionCounter"), QStringLiteral("2 / 3"), 5000);

    persianKey(0x061F, QStringLiteral("؟"), 61);
    QVERIFY2(!opened("shortcut_know"), "without Shift the key is \"/\"");
    QKeyEvent shifted(QEvent::KeyPress, 0x061F, Qt::ShiftModifier, 61, 0, 0, QStringLiteral("؟"));
    QGuiApplication::sendEvent(m_app.window(), &shifted);
    QTRY_VERIFY(opened("shortcut_know"));
    press(findItem(m_app.window(), "resetShortcuts"));
    QTRY_COMPARE(knowKeys(), QStringLiteral("2 / →"));
    QVERIFY(storage().readStringList("study_key_know").isEmpty());
    press(findItem(m_app.window(), "closeShortcuts"));
}

// Another learner answers on three days around a missed one: the statistics
// show the streaks, the true retention of the due reviews and the calendar.
void ReviewScreensTest::statisticsShowStreaksAcrossAMissedDay()
{
    const TestAccount sam = signUp(m_server, "Sam", "sam@example.org");
    QVERIFY(signInAs(sam));
    const QString setId = addTestSet(sam, "Colours");
    QVERIFY(!setId.isEmpty());
    const QStringList ids = addWords(setId, {"red", "red", "blue", "blue"});
    QCOMPARE(ids.size(), 2);
    auto answer = [&](int word, bool known) {
        std::optional<ApiResult> done;
        Flashcards::setPassed(setId, ids[word], known, this, [&](const ApiResult &r) { done = r; });
        QTRY_VERIFY_WITH_TIMEOUT(done.has_value() && done->ok(), 10000);
    };
    setDay("2026-03-20T12:00:00Z");
    answer(0, true);  // new
    answer(1, false); // new, due again tomorrow
    setDay("2026-03-21T12:00:00Z");
    answer(1, true);                // a due review, known
    answer(0, false);               // not due yet: no review
    setDay("2026-03-23T12:00:00Z"); // the 22nd is missed
    answer(0, true);                // overdue: a due review, known

    QVERIFY(open("/statistics", "statisticsPage"));
    QTRY_VERIFY_WITH_TIMEOUT(item("studyHistory") && item("studyHistory")->isVisible(), 10000);
    const auto value = [this](const char *name) {
        return findItem(item(name), "historyValue")->property("text").toString();
    };
    QCOMPARE(value("currentStreak"), QStringLiteral("1"));
    QCOMPARE(value("longestStreak"), QStringLiteral("2"));
    QCOMPARE(value("retention"), QStringLiteral("100%"));
    QCOMPARE(text("retentionDetail"), QString::fromUtf8("2 of 2 due reviews answered “I know”"));

    QList<int> answers;
    for (QQuickItem *day : item("studyCalendar")->childItems()) {
        if (day->objectName() == QLatin1String("calendarDay"))
            answers << day->property("modelData").toMap().value("answers").toInt();
    }
    QCOMPARE(answers.size(), 365);
    QCOMPARE(answers.mid(361), QList<int>({2, 2, 0, 1})); // the 20th to the 23rd
}

// The drawer's review settings: read from the server, changed in the dialog,
// saved there; a cap of new words of one leaves one of three words to review.
void ReviewScreensTest::reviewSettingsChangeTodaysReview()
{
    const TestAccount nima = signUp(m_server, "Nima", "nima@example.org");
    QVERIFY(signInAs(nima));
    const QString setId = addTestSet(nima, "Fruit");
    QCOMPARE(addWords(setId, {"apple", "sib", "pear", "golabi", "plum", "alu"}).size(), 3);
    QVERIFY(open("/sets", "setsPage"));
    QVERIFY(dueTotalIs("Due today: 3"));

    QObject *drawer = page()->findChild<QObject *>("setsDrawer");
    QMetaObject::invokeMethod(drawer, "open");
    QTRY_VERIFY(drawer->property("opened").toBool());
    m_app.click(findItem(m_app.window(), "drawer_review_settings"));
    QTRY_VERIFY(opened("retentionSlider"));
    QQuickItem *slider = findItem(m_app.window(), "retentionSlider");
    QQuickItem *perDay = findItem(m_app.window(), "newPerDayBox");
    QTRY_VERIFY_WITH_TIMEOUT(slider->isEnabled(), 10000);
    QCOMPARE(slider->property("value").toInt(), 90);
    QCOMPARE(slider->property("from").toInt(), 70);
    QCOMPARE(slider->property("to").toInt(), 97);
    QCOMPARE(findItem(m_app.window(), "retentionValue")->property("text").toString(), QStringLiteral("90%"));
    QCOMPARE(perDay->property("value").toInt(), 20);

    slider->setProperty("value", 85);
    perDay->setProperty("value", 1);
    press(findItem(m_app.window(), "reviewSettingsSaveButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!opened("retentionSlider"), 10000);
    const SnackController *bar = SnackbarHelper::instance()->current();
    QVERIFY(bar && bar->isShown());
    QCOMPARE(bar->message, ::tr("review.settings.saved"));
    SnackbarHelper::closeAll();
    const auto saved = get("review/settings")["data"];
    QCOMPARE(saved.value("desired_retention", 0.0), 0.85);
    QCOMPARE(saved.value("new_per_day", -1), 1);
    QVERIFY(dueTotalIs("Due today: 1"));
}

QTEST_MAIN(ReviewScreensTest)
#include "review_screens_test.moc"
