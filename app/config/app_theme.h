#pragma once

#include "app_global.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

// The theme values that differ from the standard Material light and dark
// themes. QML singleton `AppTheme`; its colours follow ThemeHelper.dark:
// accent, dialogBackground, inputFill, inputHint, inputBorder,
// cardLoadingBase, cardLoadingHighlight, dark, rtl; isRtl(item).
class APP_EXPORT AppTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(bool rtl READ rtl NOTIFY rtlChanged)
    Q_PROPERTY(QColor accent READ accentColor CONSTANT)
    Q_PROPERTY(QColor dialogBackground READ dialogBackground NOTIFY changed)
    Q_PROPERTY(QColor inputFill READ inputFill NOTIFY changed)
    Q_PROPERTY(QColor inputHint READ inputHint CONSTANT)
    Q_PROPERTY(QColor inputBorder READ inputBorder CONSTANT)
    Q_PROPERTY(QColor cardLoadingBase READ cardLoadingBase NOTIFY changed)
    Q_PROPERTY(QColor cardLoadingHighlight READ cardLoadingHighlight NOTIFY changed)
public:
    static AppTheme &instance();
    static AppTheme *create(QQmlEngine *, QJSEngine *);

    static QColor accentColor();
    static QColor dialogBackground(bool dark);
    static QColor inputFill(bool dark);
    static QColor inputHint() { return QColor(0x9E, 0x9E, 0x9E, 150); }
    static QColor inputBorder();
    // The two colours of loading placeholders: white at alpha 10 in the dark
    // theme, black at alpha 10 in the light one.
    static QColor cardLoadingColor(bool dark);

    bool dark() const;
    bool rtl() const;
    QColor dialogBackground() const { return dialogBackground(dark()); }
    QColor inputFill() const { return inputFill(dark()); }
    QColor cardLoadingBase() const { return cardLoadingColor(dark()); }
    QColor cardLoadingHighlight() const { return cardLoadingColor(dark()); }

    // True when the text direction at that place runs right to left: the
    // item's own mirroring when it has one set, else the interface language.
    Q_INVOKABLE bool isRtl(QObject *context = nullptr) const;

signals:
    void changed();
    void rtlChanged();

private:
    explicit AppTheme(QObject *parent = nullptr);
};
