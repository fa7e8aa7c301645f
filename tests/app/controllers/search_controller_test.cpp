#include "controllers/search_controller.h"
#include "controllers/word_importer.h"
#include "navigation/navigator.h"
#include "support/learner_session.h"
#include "support/test_accounts.h"
#include "support/test_sets.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>

// The word search against a real server: 45 words match "zebra" (three
// pages), exactly 20 match "lion" (one full page, then an empty one).
class SearchControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_session.stop(); }

    void pagingFollowsTheScroll_data();
    void pagingFollowsTheScroll();
    void noMatchGivesAnEmptyList();
    void newSearchStartsAgainAtPageOne();
    void resultOpensItsSet();

private:
    bool addWords(const QString &setId, const QString &stem, int count);
    static bool settled(SearchController &search)
    {
        return QTest::qWaitFor([&] { return !search.isLoading() && !search.isLoadingMore(); }, 10000);
    }

    LearnerSession m_session;
    TestAccount m_ana;
    QString m_zooId;
};

bool SearchControllerTest::addWords(const QString &setId, const QString &stem, int count)
{
    QList<WordPair> pairs;
    for (int i = 1; i <= count; ++i)
        pairs.append({stem + QString::number(i).rightJustified(2, '0'), QStringLiteral("meaning")});
    std::optional<WordImporter::Result> result;
    WordImporter::addAll(pairs, WordImporter::wordsEndpoint(setId, "en", "de"), this,
                         [&](const WordImporter::Result &done) { result = done; });
    return QTest::qWaitFor([&] { return result.has_value(); }, 60000) && result->completed
        && result->notAdded.isEmpty();
}

void SearchControllerTest::initTestCase()
{
    const QString failed = m_session.start("Ana", "ana@example.org");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_ana = m_session.account();

    // Two sets, so that the search runs across sets.
    m_zooId = addTestSet(m_ana, "zoo", "en", "de");
    const QString savannaId = addTestSet(m_ana, "savanna", "en", "de");
    QVERIFY(!m_zooId.isEmpty() && !savannaId.isEmpty());
    QVERIFY(addWords(m_zooId, "zebra", 25));
    QVERIFY(addWords(savannaId, "zebra-savanna", 20));
    QVERIFY(addWords(savannaId, "lion", 20));
}

void SearchControllerTest::pagingFollowsTheScroll_data()
{
    QTest::addColumn<QString>("query");
    // The number of results after the first page and after each scroll to the end.
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("45 matches") << "zebra" << QList<int>{20, 40, 45, 45} << QList<int>{1, 2, 3, 3};
    QTest::newRow("exactly 20 matches") << "lion" << QList<int>{20, 20, 20} << QList<int>{1, 2, 2};
}

void SearchControllerTest::pagingFollowsTheScroll()
{
    QFETCH(QString, query);
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, pages);
    SearchController search;
    QCOMPARE(search.pageSize(), 20);
    search.search(query);
    QVERIFY(search.isLoading());
    QVERIFY(settled(search));
    QCOMPARE(search.query(), query);
    QCOMPARE(search.results()->count(), counts[0]);
    QCOMPARE(search.page(), pages[0]);
    QVERIFY(search.hasMore());

    // Far from the end nothing is asked for.
    search.scrolled(100, 1000);
    QVERIFY(!search.isLoadingMore());
    QCOMPARE(search.page(), 1);

    for (int step = 1; step < counts.size(); ++step) {
        const bool more = search.hasMore();
        search.scrolled(801, 1000); // within 200 of the end
        QCOMPARE(search.isLoadingMore(), more);
        QVERIFY(settled(search));
        QCOMPARE(search.results()->count(), counts[step]);
        QCOMPARE(search.page(), pages[step]);
    }
    QVERIFY(!search.hasMore());
    for (int i = 0; i < search.results()->count(); ++i)
        QVERIFY(search.results()->get(i).word.startsWith(query));
}

void SearchControllerTest::noMatchGivesAnEmptyList()
{
    SearchController search;
    search.search("okapi");
    QVERIFY(settled(search));
    QCOMPARE(search.results()->count(), 0);
    QVERIFY(!search.hasMore());
    search.scrolled(1000, 1000);
    QVERIFY(!search.isLoadingMore());
}

void SearchControllerTest::newSearchStartsAgainAtPageOne()
{
    SearchController search;
    search.search("zebra");
    QVERIFY(settled(search));
    search.scrolled(1000, 1000);
    QVERIFY(settled(search));
    QCOMPARE(search.results()->count(), 40);
    QCOMPARE(search.page(), 2);
    search.search("lion");
    QCOMPARE(search.page(), 1);
    QVERIFY(settled(search));
    QCOMPARE(search.results()->count(), 20);
    QVERIFY(search.results()->get(0).word.startsWith("lion"));
}

void SearchControllerTest::resultOpensItsSet()
{
    SearchController search;
    search.search("zebra07");
    QVERIFY(settled(search));
    QCOMPARE(search.results()->count(), 1);
    const WordModel found = search.results()->get(0);
    QCOMPARE(found.setId, m_zooId);
    QCOMPARE(found.from, QStringLiteral("en"));
    QCOMPARE(found.to, QStringLiteral("de"));
    Navigator::instance()->replaceAll("/sets");
    search.openResult(0);
    QTRY_COMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/words?setId=%1&from=en&to=de").arg(m_zooId));
}

QTEST_MAIN(SearchControllerTest)
#include "search_controller_test.moc"
