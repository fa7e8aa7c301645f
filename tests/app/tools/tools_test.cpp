/*
 * Checks three helpers with QtTest: path normalising and the parsing of 24-digit hex ids through
 * data-driven rows, then how Console reads the test flag and where it writes. Each data function
 * adds columns and rows that the same-named slot fetches by column name, so a new row needs one
 * value for every column, in order. The console tests change the process environment and standard
 * output; the first restores the flag's saved value, and the second leaves it set to "true".
 */
#include "tools/console.h"
#include "tools/convertor/convert_strings.h"
#include "tools/path.h"

#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

class ToolsTest : public QObject
{
    Q_OBJECT
private slots:
    void pathNorm_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "words"
                               << "words";
        QTest::newRow("leading slash") << "/words"
                                       << "words";
        QTest::newRow("trailing slash") << "/words/"
                                        << "words";
        // A bare root and an empty path both normalise to the empty string.
        QTest::newRow("root") << "/"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
        // "." is dropped and ".." removes "b", so "a/./b/../c" becomes "a/c", without the leading
        // slash.
        QTest::newRow("dot segments") << "/a/./b/../c"
                                      << "a/c";
        // Runs of separators collapse to one, and leading and trailing ones are dropped.
        QTest::newRow("repeated separators") << "//sets///x//"
                                             << "sets/x";
        // Backslashes count as separators and come out as forward slashes.
        QTest::newRow("backslashes") << "\\words\\list"
                                     << "words/list";
        QTest::newRow("language route") << "/ln/fa/"
                                        << "ln/fa";
    }
    void pathNorm()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(::pathNorm(path), expected);
    }

    void oID_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("timestamp");
        QTest::addColumn<QString>("hex");
        // The first eight hex digits give the timestamp, here 0x65f1a2b3; hex() gives the digits
        // back in lower case.
        QTest::newRow("lower case") << "65f1a2b3c4d5e6f708192a3b" << true << qint64(0x65f1a2b3)
                                    << "65f1a2b3c4d5e6f708192a3b";
        // Surrounding whitespace is trimmed and upper case is accepted, but the hex comes back
        // lower case.
        QTest::newRow("upper case, spaces")
            << "  65F1A2B3C4D5E6F708192A3B\t" << true << qint64(0x65f1a2b3) << "65f1a2b3c4d5e6f708192a3b";
        QTest::newRow("epoch") << "000000000000000000000000" << true << qint64(0) << "000000000000000000000000";
        // "ffffffff" reads as 4294967295, above any qint32, which is why the column is qint64.
        QTest::newRow("high bit time") << "ffffffff0000000000000000" << true << qint64(0xffffffff)
                                       << "ffffffff0000000000000000";
        // Only exactly 24 hex digits parse; the 0 and "" of invalid rows are never compared.
        QTest::newRow("23 digits") << "65f1a2b3c4d5e6f708192a3" << false << qint64(0) << "";
        QTest::newRow("25 digits") << "65f1a2b3c4d5e6f708192a3bc" << false << qint64(0) << "";
        QTest::newRow("a g") << "65f1a2b3c4d5e6f708192a3g" << false << qint64(0) << "";
        QTest::newRow("inner space") << "65f1a2b3c4d5 6f708192a3b" << false << qint64(0) << "";
        QTest::newRow("empty") << "" << false << qint64(0) << "";
    }
    void oID()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, timestamp);
        QFETCH(QString, hex);
        const auto id = ::oID(text);
        QCOMPARE(id.has_value(), valid);
        if (valid) {
            QCOMPARE(id->timestamp(), timestamp);
            QCOMPARE(id->hex(), hex);
        }
    }

    void consoleSeesTestFlag()
    {
        // CTest runs every app test with QUILLET_IS_TEST=true.
        const QByteArray saved = qgetenv("QUILLET_IS_TEST");
        // Only the exact lower-case "true" counts: "TRUE" and an unset variable both read as
        // false.
        qputenv("QUILLET_IS_TEST", "true");
        QVERIFY(Console::isTestRunning());
        qputenv("QUILLET_IS_TEST", "TRUE");
        QVERIFY(!Console::isTestRunning());
        qunsetenv("QUILLET_IS_TEST");
        QVERIFY(!Console::isTestRunning());
        qputenv("QUILLET_IS_TEST", saved);
    }

    void consoleWritesToStandardOutputWhileTesting()
    {
        qputenv("QUILLET_IS_TEST", "true");
        QTemporaryFile capture;
        QVERIFY(capture.open());
        // Flushed first so earlier buffered output goes to the real stdout and not into the
        // capture.
        std::fflush(stdout);
        // dup keeps the real stdout descriptor; dup2 then points descriptor 1 at the temporary
        // file.
        const int saved = dup(fileno(stdout));
        dup2(capture.handle(), fileno(stdout));
        Console::e(QStringLiteral("سلام console line"));
        // Flushed again so Console's line reaches the file before stdout is switched back.
        std::fflush(stdout);
        dup2(saved, fileno(stdout));
        close(saved);
        // The dup2'd descriptor shares the file's offset, which the write left at the end, so
        // reading needs a rewind.
        capture.seek(0);
        // Exactly one UTF-8 line, with the newline Console appends.
        QCOMPARE(QString::fromUtf8(capture.readAll()), QStringLiteral("سلام console line\n"));
    }
};

QTEST_GUILESS_MAIN(ToolsTest)
#include "tools_test.moc"
