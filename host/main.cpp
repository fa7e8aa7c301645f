#include "build_info.h"
#include "command_line.h"
#include "main_window.h"

#include <QApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Print and save dialogs are widgets, so the application is a QApplication.
    // Our own debug lines stay quiet unless asked for with QT_LOGGING_RULES.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("vocaby.*.debug=false"));

    QCoreApplication::setApplicationName(QStringLiteral("vocaby"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VOCABY_VERSION));
    CommandLine commandLine;
    commandLine.answerWithoutDisplay(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Vocaby"));
    QApplication::setOrganizationName(QStringLiteral("vocaby"));
    QApplication::setDesktopFileName(QStringLiteral("vocaby"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/host/resources/vocaby.svg")));
    QApplication::setQuitOnLastWindowClosed(true);

    commandLine.process(app);

    MainWindow window;
    // A start-up that fails before the event loop runs still ends the program.
    QObject::connect(
        &window, &MainWindow::failed, &app, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    window.awake();
    return app.exec();
}
