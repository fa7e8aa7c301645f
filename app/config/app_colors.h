#pragma once

#include "app_global.h"
#include "helpers/color_helper.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

// Fixed colours of the interface. QML singleton `AppColors`.
class APP_EXPORT AppColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor inputBorderColor READ inputBorder CONSTANT)
public:
    using QObject::QObject;

    // The accent #6750A5 at alpha 100 of 255, in both themes.
    static QColor inputBorder()
    {
        QColor border = ColorHelper::accent();
        border.setAlpha(100);
        return border;
    }
};
