#include "main_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Print and save dialogs are widgets, so the application is a QApplication.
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
    QObject::connect(&window, &MainWindow::failed, &app, [](const QString &) {
        QCoreApplication::exit(1);
    });
    window.awake();
    return app.exec();
}
