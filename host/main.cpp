#include "build_info.h"
#include "main_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLoggingCategory>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Print and save dialogs are widgets, so the application is a QApplication.
    // Our own debug lines stay quiet unless asked for with QT_LOGGING_RULES.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("vocaby.*.debug=false"));

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vocaby"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vocaby"));
    QApplication::setOrganizationName(QStringLiteral("vocaby"));
    QApplication::setApplicationVersion(QStringLiteral(VOCABY_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vocaby"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/host/resources/vocaby.svg")));
    QApplication::setQuitOnLastWindowClosed(true);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vocaby - learn the words of any language"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

    MainWindow window;
    // A start-up that fails before the event loop runs still ends the program.
    QObject::connect(&window, &MainWindow::failed, &app, [] { QCoreApplication::exit(1); },
                     Qt::QueuedConnection);
    window.awake();
    return app.exec();
}
