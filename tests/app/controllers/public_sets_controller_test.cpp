/*
 * Tests PublicSetsController against a real server shared by all tests. initTestCase signs in the
 * first account, signs up a second, which creates four sets through SetsController and publishes
 * three of them one by one through Sets::updateSet; it then signs the first account back in and
 * loads the public list into one controller kept in m_controller. Qt runs the tests in declaration
 * order on that controller, so filters, sort choice and its stored preferences, and the first
 * account's set list carry over from one test to the next: filtering, the separate sort preference
 * and reload, a confirmed copy, and a failed copy.
 */
#include "api/sets.h"
#include "controllers/public_sets_controller.h"
#include "controllers/sets_controller.h"
#include "helpers/snackbar_helper.h"
#include "support/learner_session.h"
#include "support/test_accounts.h"

#include <QtTest>

#include <memory>
#include <optional>

// The public sets screen's controller against a real server: one learner
// publishes, another filters, sorts and copies.
class PublicSetsControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_session.stop(); }

    void filters_data();
    void filters();
    void sortIsSeparateFromTheSetsScreen();
    void copyAsksThenCopies();
    void failedCopyShowsNoSuccess();

private:
    LearnerSession m_session;
    TestAccount m_ana;
    TestAccount m_ben;
    std::unique_ptr<PublicSetsController> m_controller;
};

void PublicSetsControllerTest::initTestCase()
{
    const QString failed = m_session.start("Ana", "ana@example.org");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_ana = m_session.account();
    // A second account that owns the sets to be published; signUp leaves its userId empty on
    // failure.
    m_ben = signUp(m_session.server(), "Ben", "ben@example.org");
    QVERIFY(!m_ben.userId.isEmpty());

    // Ben publishes three sets and keeps one private.
    QVERIFY(signInAs(m_ben));
    SetsController ben;
    ben.onInit();
    const QList<QStringList> made = {
        {"Cuisine", "fr", "en"}, {"Haus", "de", "fa"}, {"Mots", "fr", "fa"}, {"Secret", "fr", "fa"}};
    for (const QStringList &set : made) {
        const int before = ben.sets().size();
        // An empty id makes a new set; the wait for the list to grow by one keeps the sets created
        // one at a time.
        ben.confirmSet("", set[0], "about " + set[0], set[1], set[2]);
        QTRY_VERIFY_WITH_TIMEOUT(ben.sets().size() == before + 1, 10000);
    }
    // Published one after another, each request finished before the next.
    const QList<SetModel> own = ben.sets();
    // Each set is copied by value so isPublic can be set before sending it back.
    for (SetModel set : own) {
        if (set.title == "Secret")
            continue;
        set.isPublic = true;
        std::optional<bool> published;
        Sets::updateSet(set, this, [&](const ApiResult &result) { published = result.ok(); });
        QTRY_VERIFY_WITH_TIMEOUT(published.has_value(), 10000);
        QVERIFY(*published);
    }

    QVERIFY(signInAs(m_ana));
    m_controller = std::make_unique<PublicSetsController>();
    m_controller->onInit();
    QVERIFY(m_controller->loading());
    QTRY_VERIFY_WITH_TIMEOUT(!m_controller->loading(), 10000);
    // Only the three published sets are public; the private one is not counted.
    QCOMPARE(m_controller->allCount(), 3);
}

void PublicSetsControllerTest::filters_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("titles"); // sorted by title, ascending
    QTest::newRow("any") << ""
                         << "" << QStringList{"Cuisine", "Haus", "Mots"};
    QTest::newRow("French to All") << "fr"
                                   << "" << QStringList{"Cuisine", "Mots"};
    // "ALL" in upper case matches every source language, so the German and French sets both show.
    QTest::newRow("all to fa") << "ALL"
                               << "fa" << QStringList{"Haus", "Mots"};
    QTest::newRow("fr to fa") << "fr"
                              << "fa" << QStringList{"Mots"};
    QTest::newRow("none") << "ja"
                          << "" << QStringList{};
}

void PublicSetsControllerTest::filters()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, titles);
    // Brings the sort to title, ascending, whatever an earlier row or test left; the second call
    // is made only if the first one still left the order reversed.
    if (m_controller->sortBy() != "title" || m_controller->reverse()) {
        m_controller->sortTo("title", false);
        if (m_controller->reverse())
            m_controller->sortTo("title");
    }
    m_controller->setFilters(from, to);
    m_controller->filter();
    QStringList shown;
    for (const SetModel &set : m_controller->shown())
        shown.append(set.title);
    QCOMPARE(shown, titles);
    // Filters change only what is shown; the count of all public sets stays 3.
    QCOMPARE(m_controller->allCount(), 3);
}

void PublicSetsControllerTest::sortIsSeparateFromTheSetsScreen()
{
    // The public screen stores its own choice, written by the sort in filters; QTRY waits in case
    // the store catches up later.
    QTRY_COMPARE(m_session.preferences().values().value("sort_by_sets_public"), QVariant("title"));
    // The sets screen's own choice is left as it was stored by its first load.
    QCOMPARE(m_session.preferences().values().value("sort_by_sets"), QVariant("date"));
    // A reload shows every public set again, whatever the filters.
    m_controller->setFilters("fr", "fa");
    m_controller->filter();
    QCOMPARE(m_controller->shown().size(), 1);
    // A reload shows all three sets again, while the "fr" filter value itself is kept.
    m_controller->fetchAllSets();
    QTRY_VERIFY_WITH_TIMEOUT(!m_controller->loading(), 10000);
    QCOMPARE(m_controller->shown().size(), 3);
    QCOMPARE(m_controller->fromFilter(), QStringLiteral("fr"));
}

void PublicSetsControllerTest::copyAsksThenCopies()
{
    const QString id = m_controller->shown().first().id;
    std::optional<bool> ok;
    // copySet first asks through a snackbar; the callback gets true or false once the request
    // ends.
    m_controller->copySet(id, [&](bool value) { ok = value; });
    SnackController *question = SnackbarHelper::instance()->current();
    QVERIFY(question);
    QCOMPARE(question->title, QStringLiteral("Copy Set"));
    QCOMPARE(question->message, QStringLiteral("Do you want to copy this set for yourself?"));
    QCOMPARE(question->buttonText, QStringLiteral("Copy"));
    // A short wait shows the callback is not called before the question is answered.
    QTest::qWait(200);
    QVERIFY(!ok.has_value()); // nothing is sent before the answer
    SnackbarHelper::instance()->press(question);
    QTRY_VERIFY_WITH_TIMEOUT(ok.has_value(), 10000);
    QVERIFY(*ok);
    SnackController *success = SnackbarHelper::instance()->current();
    QVERIFY(success && success != question);
    QCOMPARE(success->title, QStringLiteral("Success"));
    QCOMPARE(success->message, QStringLiteral("Set copied successfully"));
    QCOMPARE(success->buttonText, QStringLiteral("OK"));

    SetsController ana;
    ana.onInit();
    // The first account owned no sets before, so the copy makes exactly one, with the same title
    // and a new id.
    QTRY_COMPARE_WITH_TIMEOUT(ana.sets().size(), 1, 10000);
    QCOMPARE(ana.sets().first().title, m_controller->shown().first().title);
    QVERIFY(ana.sets().first().id != id);
}

void PublicSetsControllerTest::failedCopyShowsNoSuccess()
{
    SnackbarHelper::closeAll();
    std::optional<bool> ok;
    // An id whose copy is expected to fail, so the callback gets false.
    m_controller->copySet(QStringLiteral("000000000000000000000000"), [&](bool value) { ok = value; });
    SnackController *question = SnackbarHelper::instance()->current();
    SnackbarHelper::instance()->press(question);
    QTRY_VERIFY_WITH_TIMEOUT(ok.has_value(), 10000);
    QVERIFY(!*ok);
    SnackController *shown = SnackbarHelper::instance()->current();
    // Passes when there is no bar, a hidden one, or one whose message is not the success text.
    QVERIFY(!shown || !shown->isShown() || shown->message != QStringLiteral("Set copied successfully"));
}

QTEST_MAIN(PublicSetsControllerTest)
#include "public_sets_controller_test.moc"
