/*
 * Checks that ColorHelper::calcColor maps a progress fraction onto one of five colours by bands,
 * and that the same method can be called by name through Qt's meta-object system.
 */
#include "helpers/color_helper.h"

#include <QtTest>

#include <limits>

class ColorHelperTest : public QObject
{
    Q_OBJECT
private slots:
    // Each band edge is tested from both sides: 0.19 against 0.2, 0.49 against 0.5, and 0.69
    // against 0.7. Exactly 1.0 alone gets the accent colour. Values past it (1.5, NaN and
    // +infinity) give green, while anything below zero, down to -infinity, gives red.
    void calcColor_data()
    {
        const QColor red("#F44336"), amber("#FF6F00"), blue("#2196F3"), green("#4CAF50"), accent("#6750A5");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("negative") << -0.5 << red;
        QTest::newRow("0") << 0.0 << red;
        QTest::newRow("0.19") << 0.19 << red;
        QTest::newRow("0.2") << 0.2 << amber;
        QTest::newRow("0.49") << 0.49 << amber;
        QTest::newRow("0.5") << 0.5 << blue;
        QTest::newRow("0.69") << 0.69 << blue;
        QTest::newRow("0.7") << 0.7 << green;
        QTest::newRow("0.999") << 0.999 << green;
        QTest::newRow("1.0") << 1.0 << accent;
        QTest::newRow("1.5") << 1.5 << green;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << green;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << green;
        QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity() << red;
    }
    void calcColor()
    {
        QFETCH(double, progress);
        QFETCH(QColor, colour);
        QCOMPARE(ColorHelper::calcColor(progress), colour);
    }

    // invokeMethod returns false when calcColor cannot be reached by name, so the QVERIFY fails
    // before any colour is compared. The value 0.3 lies in the amber band.
    void reachableFromQml()
    {
        ColorHelper helper;
        QColor result;
        QVERIFY(QMetaObject::invokeMethod(&helper, "calcColor", Q_RETURN_ARG(QColor, result), Q_ARG(double, 0.3)));
        QCOMPARE(result, QColor("#FF6F00"));
    }
};

QTEST_GUILESS_MAIN(ColorHelperTest)
#include "color_helper_test.moc"
