#pragma once

#include "app_global.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

// The colour of a progress value. QML singleton `ColorHelper`:
// ColorHelper.calcColor(0.42).
class APP_EXPORT ColorHelper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // < 0.2 red #F44336; < 0.5 amber #FF6F00; < 0.7 blue #2196F3; exactly 1.0
    // the accent #6750A5; anything else (0.7 to 1, above 1, NaN) green #4CAF50.
    Q_INVOKABLE static QColor calcColor(double x);

    // The interface's accent #6750A5 (also AppTheme.accent).
    static QColor accent() { return QColor(0x67, 0x50, 0xA5); }
};
