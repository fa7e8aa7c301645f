/*
 * Data-driven checks of the static route table and Routie::match. match accepts an address with or
 * without leading and trailing slashes, returns the table path and a map of query values
 * (percent-decoded) plus any :language segment, and returns an empty optional for an address that
 * matches no route.
 */
#include "routie.h"

#include <QTest>

class RoutieTest : public QObject
{
    Q_OBJECT
private slots:
    void tableHasEveryRoute();
    void match_data();
    void match();
    void unknownAddresses_data();
    void unknownAddresses();
};

void RoutieTest::tableHasEveryRoute()
{
    const auto &pages = Routie::pages();
    // Fourteen routes, from /ln/:language first to /review last; only the first two are marked
    // instant.
    QCOMPARE(pages.size(), 14);
    QCOMPARE(pages.first().path, QStringLiteral("/ln/:language"));
    QCOMPARE(pages.last().path, QStringLiteral("/review"));
    QVERIFY(pages[0].instant && pages[1].instant);
    for (int i = 2; i < pages.size(); ++i)
        QVERIFY2(!pages[i].instant, qPrintable(pages[i].path));
}

void RoutieTest::match_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("parameters");

    // Every /words spelling below must parse to this same map.
    const QVariantMap words{{"setId", "65a1b2c3d4e5f60718293a4b"}, {"from", "en"}, {"to", "fa"}};
    QTest::newRow("leading slash") << "/words?setId=65a1b2c3d4e5f60718293a4b&from=en&to=fa"
                                   << "/words" << words;
    QTest::newRow("trailing slash") << "/words/?setId=65a1b2c3d4e5f60718293a4b&from=en&to=fa"
                                    << "/words" << words;
    QTest::newRow("no leading slash") << "words?setId=65a1b2c3d4e5f60718293a4b&from=en&to=fa"
                                      << "/words" << words;
    QTest::newRow("review of all sets") << "/review"
                                        << "/review" << QVariantMap{};
    QTest::newRow("language route") << "/ln/fa"
                                    << "/ln/:language" << QVariantMap{{"language", "fa"}};
    QTest::newRow("folder") << "/sets?folderId=abc"
                            << "/sets" << QVariantMap{{"folderId", "abc"}};
    // An empty value is kept as an empty string rather than dropped; missingParameterEndsOnSets
    // relies on the Navigator then rejecting it.
    QTest::newRow("empty value") << "/words?setId=&from=en&to=fa"
                                 << "/words" << QVariantMap{{"setId", ""}, {"from", "en"}, {"to", "fa"}};
    QTest::newRow("decoded query")
        << "/exam/?setId=1&from=en&to=fa&lang=both&type=mix%20it"
        << "/exam" << QVariantMap{{"setId", "1"}, {"from", "en"}, {"to", "fa"}, {"lang", "both"}, {"type", "mix it"}};
    QTest::newRow("plain") << "/splash"
                           << "/splash" << QVariantMap{};
    // With no leading slash the path still comes back as /change_password.
    QTest::newRow("underscore") << "change_password"
                                << "/change_password" << QVariantMap{};
}

void RoutieTest::match()
{
    QFETCH(QString, address);
    QFETCH(QString, path);
    QFETCH(QVariantMap, parameters);

    const auto found = Routie::match(address);
    QVERIFY(found.has_value());
    QCOMPARE(found->route.path, path);
    QCOMPARE(found->parameters, parameters);
}

void RoutieTest::unknownAddresses_data()
{
    QTest::addColumn<QString>("address");
    // The root, an unknown name, /ln/ with no code and an extra segment after /sets all fail to
    // match.
    QTest::newRow("root") << "/";
    QTest::newRow("unknown") << "/nowhere";
    QTest::newRow("language without code") << "/ln/";
    QTest::newRow("too deep") << "/sets/extra";
}

void RoutieTest::unknownAddresses()
{
    QFETCH(QString, address);
    QVERIFY(!Routie::match(address).has_value());
}

QTEST_GUILESS_MAIN(RoutieTest)
#include "routie_test.moc"
