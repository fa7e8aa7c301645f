/*
 * Tests StringHelper. trimfull collapses each run of whitespace, including tabs and line breaks,
 * to one space and trims both ends. sub shortens text to 70 characters plus "..." and never splits
 * a surrogate pair.
 */
#include "helpers/string_helper.h"

#include <QtTest>

class StringHelperTest : public QObject
{
    Q_OBJECT
private slots:
    void trimfull_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line break and tabs") << "hello\n\t\tworld"
                                             << "hello world";
        QTest::newRow("outer space") << "  a  b  "
                                     << "a b";
        QTest::newRow("only space") << " \t\n "
                                    << "";
        QTest::newRow("unchanged") << "one two"
                                   << "one two";
        // The Persian row checks that collapsing and trimming also apply around right-to-left
        // text.
        QTest::newRow("persian") << " سلام \n  دنیا "
                                 << "سلام دنیا";
    }
    void trimfull()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StringHelper::trimfull(text), expected);
    }

    // Length is counted in code points, not UTF-16 units. Seventy emoji (140 units) pass
    // untouched. In the pair-across-the-cut row the emoji is the 70th code point, so it is kept
    // whole and only "yz" is dropped.
    void sub_data()
    {
        const QString emoji = QStringLiteral("\U0001F600"); // one code point, two UTF-16 units
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("70 characters") << QString(70, u'a') << QString(70, u'a');
        QTest::newRow("71 characters") << QString(71, u'a') << QString(70, u'a') + "...";
        QTest::newRow("long") << QString(200, u'b') << QString(70, u'b') + "...";
        QTest::newRow("70 emoji stay whole") << emoji.repeated(70) << emoji.repeated(70);
        QTest::newRow("71 emoji cut between pairs") << emoji.repeated(71) << emoji.repeated(70) + "...";
        QTest::newRow("pair across the cut") << QString(69, u'x') + emoji + "yz" << QString(69, u'x') + emoji + "...";
        QTest::newRow("persian") << QStringLiteral("س").repeated(75) << QStringLiteral("س").repeated(70) + "...";
    }
    void sub()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString result = StringHelper::sub(text);
        QCOMPARE(result, expected);
        // Never a lone surrogate at the cut.
        for (qsizetype i = 0; i < result.size(); ++i) {
            // Every high surrogate must be followed by a low surrogate inside the result. A cut
            // falling between the two halves of a pair would fail here.
            if (result.at(i).isHighSurrogate())
                QVERIFY(i + 1 < result.size() && result.at(i + 1).isLowSurrogate());
        }
    }

    // 71 letters become 70 plus three dots, which is 73 UTF-16 units. length counts an emoji
    // followed by a letter as 2, one per code point.
    void subOf71CharactersHas73()
    {
        QCOMPARE(StringHelper::sub(QString(71, u'a')).size(), 73);
        QCOMPARE(StringHelper::length(QStringLiteral("\U0001F600a")), 2);
    }
};

QTEST_GUILESS_MAIN(StringHelperTest)
#include "string_helper_test.moc"
