// `vocaby --help` and `--version` answer in a terminal without any display.
#include "app_test_paths.h"
#include "build_info.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expectedLines");
        // The usage line names the binary by the same path the process is started with below.
        const QString binary = QStringLiteral(VOCABY_CLIENT_BINARY);
        const QString version = QStringLiteral("vocaby " VOCABY_VERSION);
        // The expected help output, line by line; the empty string stands for the blank line
        // before the options.
        const QStringList help = {
            QStringLiteral("Usage: %1 [options]").arg(binary),
            QStringLiteral("Vocaby - learn the words of any language"),
            QString(),
            QStringLiteral("Options:"),
            QStringLiteral("  -h, --help     Displays help on commandline options."),
            QStringLiteral("  --help-all     Displays help including Qt specific options."),
            QStringLiteral("  -v, --version  Displays version information."),
        };
        // The short and long forms must print the same text.
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << QStringList{version};
        QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << QStringList{version};
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << help;
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << help;
    }

    void answersWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expectedLines);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Display variables and the platform choice are removed, so the program has no display to
        // connect to.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        QProcess vocaby;
        vocaby.setProcessEnvironment(environment);
        vocaby.start(QStringLiteral(VOCABY_CLIENT_BINARY), arguments);
        // Waits up to 60 seconds; if the program hangs, the test fails with this message.
        QVERIFY2(vocaby.waitForFinished(60000), "vocaby did not end");
        const QString errors = QString::fromLocal8Bit(vocaby.readAllStandardError());
        QCOMPARE(vocaby.exitStatus(), QProcess::NormalExit);
        // The standard error text is printed when the exit code is not zero.
        QVERIFY2(vocaby.exitCode() == 0, qPrintable(errors));
        // Standard output must be exactly the expected lines joined by newlines, plus a final
        // newline.
        QCOMPARE(QString::fromLocal8Bit(vocaby.readAllStandardOutput()), expectedLines.join(QLatin1Char('\n')) + '\n');
        // Standard error must not mention a display, even when the exit code is zero.
        QVERIFY2(!errors.contains(QStringLiteral("display")), qPrintable(errors));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
