#include "api/flashcards.h"
#include "api/sets.h"
#include "api/words.h"
#include "controllers/flashcard_controller.h"
#include "navigation/navigator.h"
#include "support/learner_session.h"
#include "support/test_accounts.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>

// A flashcard practice against a real server: answers recorded per card,
// the two kinds of repetition, and the front side.
class FlashcardControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_session.stop(); }

    void answersAreRecordedForTheShownCard();
    void repeatUnpassedKeepsOrderAndSendsNothing();
    void repeatAllForgetsResultsAndKeepsMarks();
    void showAndFrontSide();
    void wordsHandedOverAreUsedAsTheyAre();

private:
    QMap<QString, bool> recorded();
    // The page view's part: turns to the next page once asked and reports
    // the end of the animation.
    static void turnAsAsked(FlashcardController &controller, const QSignalSpy &scrolls);

    LearnerSession m_session;
    TestAccount m_account;
    QString m_setId;
    std::unique_ptr<FlashcardController> m_controller;
};

void FlashcardControllerTest::initTestCase()
{
    const QString failed = m_session.start("Kim", "kim@example.org");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_account = m_session.account();

    std::optional<ApiResult> added;
    Sets::addSet("Colours", "", m_account.email, "en", "fa", "", this, [&](const ApiResult &r) { added = r; });
    QTRY_VERIFY_WITH_TIMEOUT(added.has_value() && added->ok(), 10000);
    m_setId = QString::fromStdString(added->value()["data"]["_id"].get<std::string>());
    const QList<QStringList> words = {
        {"red", "ghermez"}, {"blue", "abi"}, {"green", "sabz"}, {"black", "siah"}, {"white", "sefid"}};
    for (const QStringList &pair : words) {
        std::optional<ParseResult<bool>> stored;
        Words::addWord("en", pair[1], m_setId, "fa", pair[0], std::nullopt, this,
                       [&](const ParseResult<bool> &r) { stored = r; });
        QTRY_VERIFY_WITH_TIMEOUT(stored.has_value() && stored->ok() && stored->value(), 10000);
    }

    // Opened from an address alone: the practice loads the set itself.
    Navigator::instance()->push("/flashcard/?setId=" + m_setId + "&from=en&to=fa");
    QTRY_VERIFY(Navigator::instance()->currentAddress().contains(m_setId));
    m_controller = std::make_unique<FlashcardController>();
    m_controller->attach(Navigator::instance()->top()->id);
    m_controller->onReady();
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->words().size(), 5, 10000);
}

QMap<QString, bool> FlashcardControllerTest::recorded()
{
    std::optional<ParseResult<QList<FlashcardModel>>> result;
    Flashcards::getAllWords({{"set_id", m_setId}}, this, [&](const auto &r) { result = r; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000) || !result->ok())
        return {{"unreadable", false}};
    QMap<QString, bool> out;
    for (const FlashcardModel &card : result->value())
        out.insert(card.wordId, card.passed);
    return out;
}

void FlashcardControllerTest::turnAsAsked(FlashcardController &controller, const QSignalSpy &scrolls)
{
    const int page = scrolls.last().at(0).toInt();
    controller.setCurrentPage(qMin(page, controller.words().size()));
    controller.scrollEnded();
}

void FlashcardControllerTest::answersAreRecordedForTheShownCard()
{
    FlashcardController &c = *m_controller;
    QCOMPARE(c.currentPage(), 0);
    QCOMPARE(c.progress(), 0.0);
    QCOMPARE(c.unpassedCount(), 5);
    QSignalSpy scrolls(&c, &FlashcardController::scrollRequested);

    QMap<QString, bool> expected;
    for (int i = 0; i < 5; ++i) {
        const WordModel card = c.words().at(i);
        const bool known = i % 2 == 0;
        c.setShowMeaning();
        c.nextWord(known);
        QCOMPARE(c.answerText(), QStringLiteral("?"));
        QCOMPARE(scrolls.last().at(0).toInt(), i + 1);
        QCOMPARE(scrolls.last().at(1).toBool(), !known); // a bounce after "I dont know"
        QCOMPARE(c.words().at(i).passed, known);         // marked before the page moves on
        expected.insert(card.id, known);
        turnAsAsked(c, scrolls);
    }
    QVERIFY(c.isFinishPage());
    QCOMPARE(c.progress(), 1.0);
    QCOMPARE(c.passedCount(), 3);
    QCOMPARE(c.unpassedCount(), 2);
    // One record per card, each with its own answer.
    QTRY_COMPARE_WITH_TIMEOUT(recorded(), expected, 10000);

    // On the result page an answer records nothing.
    c.nextWord(true);
    QTest::qWait(300);
    QCOMPARE(recorded(), expected);
    QCOMPARE(c.passedCount(), 3);
}

void FlashcardControllerTest::repeatUnpassedKeepsOrderAndSendsNothing()
{
    FlashcardController &c = *m_controller;
    const QMap<QString, bool> before = recorded();
    QStringList unpassed;
    for (const WordModel &word : c.words()) {
        if (!word.passed)
            unpassed.append(word.word);
    }
    QSignalSpy scrolls(&c, &FlashcardController::scrollRequested);
    c.resetUnpassed();
    QCOMPARE(scrolls.size(), 1);
    QCOMPARE(scrolls.last().at(0).toInt(), 0);
    QCOMPARE(c.words().size(), 5); // the list changes once the pages are back
    turnAsAsked(c, scrolls);
    QStringList shown;
    for (const WordModel &word : c.words())
        shown.append(word.word);
    QCOMPARE(shown, unpassed);
    QCOMPARE(c.currentPage(), 0);
    QCOMPARE(c.progress(), 0.0);
    QCOMPARE(c.allWords().size(), 5);
    QTest::qWait(300);
    QCOMPARE(recorded(), before);
}

void FlashcardControllerTest::repeatAllForgetsResultsAndKeepsMarks()
{
    FlashcardController &c = *m_controller;
    // One card of the short run answered "I know" now.
    QSignalSpy scrolls(&c, &FlashcardController::scrollRequested);
    c.nextWord(true);
    turnAsAsked(c, scrolls);
    QTRY_COMPARE_WITH_TIMEOUT(recorded().size(), 5, 10000);

    c.resetFlashcard();
    QTRY_COMPARE_WITH_TIMEOUT(scrolls.size(), 2, 10000); // after the server's answer
    QCOMPARE(scrolls.last().at(0).toInt(), 0);
    turnAsAsked(c, scrolls);
    QCOMPARE(c.words().size(), 5);
    QCOMPARE(recorded(), (QMap<QString, bool>()));
    // The earlier marks stay until the cards are answered again.
    QCOMPARE(c.passedCount(), 4);
}

void FlashcardControllerTest::showAndFrontSide()
{
    FlashcardController &c = *m_controller;
    const WordModel card = c.words().at(c.currentPage());
    c.setShowMeaning();
    QCOMPARE(c.answerText(), card.meaning);
    c.setShowMeaning();
    QCOMPARE(c.answerText(), QStringLiteral("?"));
    c.setShowMeaning();
    c.setShowImage(true);
    // Another page hides the revealed side and the picture.
    c.setCurrentPage(c.currentPage() + 1);
    QCOMPARE(c.answerText(), QStringLiteral("?"));
    QVERIFY(!c.showImage());

    QVERIFY(!c.frontMeaning());
    c.changeLayoutMeaning();
    QVERIFY(c.frontMeaning());
    QTRY_COMPARE(m_session.preferences().values().value("setting_front_meaning"), QVariant(true));
    c.setShowMeaning();
    QCOMPARE(c.answerText(), c.words().at(c.currentPage()).word);
}

void FlashcardControllerTest::wordsHandedOverAreUsedAsTheyAre()
{
    WordListModel given;
    WordModel only = WordModel::blank("en", "fa", m_setId);
    only.id = "000000000000000000000001";
    only.word = "grey";
    only.meaning = "khakestari";
    given.setRecords({only});
    Navigator::instance()->push("/flashcard/?setId=" + m_setId + "&from=en&to=fa",
                                QVariantMap{{"words", QVariant::fromValue(static_cast<QObject *>(&given))}});
    QTRY_COMPARE(Navigator::instance()->top()->arguments.toMap().size(), 1);
    FlashcardController c;
    c.attach(Navigator::instance()->top()->id);
    c.onReady();
    QCOMPARE(c.words().size(), 1); // at once, without a request
    QCOMPARE(c.words().first().word, QStringLiteral("grey"));
    // The stored front side is read at the start.
    QVERIFY(c.frontMeaning());
}

QTEST_MAIN(FlashcardControllerTest)
#include "flashcard_controller_test.moc"
