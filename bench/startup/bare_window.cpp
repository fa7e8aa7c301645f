// The yardstick of the start-up benchmark: the least a Qt Quick Controls
// program does to show a window, here with the style Vocaby uses (Material),
// Vocaby's window size and a list of 50 rows. Nothing else: no services, no
// translations, no settings. bench/startup/run-startup-bench starts it and
// Vocaby in turns and compares the two.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls

ApplicationWindow {
    width: 1100
    height: 760
    visible: true
    title: "Bare window"

    ListView {
        anchors.fill: parent
        model: 50
        delegate: ItemDelegate {
            width: ListView.view.width
            text: "Row " + (index + 1)
        }
    }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
