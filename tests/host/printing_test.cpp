/*
 * Tests Printing. safeFileName turns any given name into a bare file name ending in .pdf. printPdf
 * and openPdf write the bytes to a temporary file and hand its URL to an opener. writeFile reports
 * a failure with the path in its error. setOpener replaces the system viewer with a lambda, so the
 * tests can see the URL and choose success or failure.
 */
#include "services/printing.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using Status = PrintingResult::Status;

class PrintingTest : public QObject
{
    Q_OBJECT

private slots:
    void fileNamesAreSafe_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set id") << QStringLiteral("65a1b2c3d4e5f60718293a4b.pdf")
                                << QStringLiteral("65a1b2c3d4e5f60718293a4b.pdf");
        QTest::newRow("no suffix") << QStringLiteral("cards") << QStringLiteral("cards.pdf");
        // Leading folder parts, even with .., are dropped so only the file name remains.
        QTest::newRow("folders dropped") << QStringLiteral("../../etc/cards.pdf") << QStringLiteral("cards.pdf");
        QTest::newRow("empty") << QString() << QStringLiteral("document.pdf");
        // A name that is only the suffix counts as empty and gets the fallback document.pdf.
        QTest::newRow("hidden") << QStringLiteral(".pdf") << QStringLiteral("document.pdf");
    }

    void fileNamesAreSafe()
    {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        QCOMPARE(Printing::safeFileName(given), expected);
    }

    void openWritesATemporaryFileAndOpensIt()
    {
        Printing printing;
        QUrl opened;
        printing.setOpener([&](const QUrl &url) {
            opened = url;
            return true;
        });
        const QByteArray pdf("%PDF-1.4\n%test\n");
        const PrintingResult result = printing.printPdf(pdf, QStringLiteral("set-1.pdf"));
        QCOMPARE(result.status, Status::Done);
        QCOMPARE(QFileInfo(result.path).fileName(), QStringLiteral("set-1.pdf"));
        // The opener must receive the written file as a local file URL.
        QCOMPARE(opened, QUrl::fromLocalFile(result.path));
        QFile file(result.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), pdf);
    }

    void failuresAreReported()
    {
        Printing printing;
        // An opener that returns false plays the part of a missing viewer. The result must then
        // fail with a non-empty message.
        printing.setOpener([](const QUrl &) { return false; });
        const PrintingResult noViewer = printing.openPdf("%PDF-1.4\n", QStringLiteral("a.pdf"));
        QCOMPARE(noViewer.status, Status::Failed);
        QVERIFY(!noViewer.error.isEmpty());

        const PrintingResult empty = printing.openPdf(QByteArray(), QStringLiteral("b.pdf"));
        QCOMPARE(empty.status, Status::Failed);

        // writeFile is static and the target folder does not exist, so the write fails and the
        // error must name the path.
        const PrintingResult unwritable = Printing::writeFile("%PDF", QStringLiteral("/nonexistent-folder/x.pdf"));
        QCOMPARE(unwritable.status, Status::Failed);
        QVERIFY(unwritable.error.contains(QStringLiteral("/nonexistent-folder/x.pdf")));
    }
};

QTEST_GUILESS_MAIN(PrintingTest)
#include "printing_test.moc"
