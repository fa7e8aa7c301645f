#pragma once

#include "app_global.h"

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

// One message bar: what it shows and whether it is on screen.
class APP_EXPORT SnackController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Shown through SnackbarHelper")
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(QString buttonText MEMBER buttonText CONSTANT)
    Q_PROPERTY(QColor buttonColor MEMBER buttonColor CONSTANT)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl CONSTANT)
    Q_PROPERTY(bool top MEMBER top CONSTANT)
    Q_PROPERTY(int slideMilliseconds MEMBER slideMilliseconds CONSTANT)
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
public:
    static constexpr int showMilliseconds = 10000;

    explicit SnackController(QObject *parent = nullptr);

    QString title;
    QString message;
    QColor backgroundColor{0xE5, 0x73, 0x73};
    QColor color{Qt::white};
    QString buttonText;
    QColor buttonColor{0x67, 0x50, 0xA5};
    QString imageUrl;
    bool top = false;
    // How long the bar stays; 0 keeps it until it is closed.
    int showFor = showMilliseconds;
    int slideMilliseconds = 200;
    std::function<void()> onPress;
    QJSValue onPressScript;

    bool isShown() const { return m_shown; }
    void show();
    // Takes the bar off the screen; closing a closed bar does nothing.
    Q_INVOKABLE void close();
    void runPress();

signals:
    void shownChanged();

private:
    QTimer m_timer;
    bool m_shown = false;
};
