/*
 * Implements the AppTheme singleton that C++ and QML share. create hands QML the one instance,
 * each colour is picked by the dark flag, and changed and rtlChanged are relayed from ThemeHelper
 * and from the application's layout direction.
 */
#include "config/app_theme.h"

#include "config/app_colors.h"
#include "helpers/color_helper.h"
#include "helpers/theme_helper.h"

#include <QGuiApplication>

AppTheme &AppTheme::instance()
{
    // The heap instance is never deleted, so it outlives any QML engine that holds it.
    static AppTheme *theme = new AppTheme;
    return *theme;
}

AppTheme *AppTheme::create(QQmlEngine *, QJSEngine *)
{
    AppTheme *theme = &instance();
    // CppOwnership keeps the QML engine from deleting the shared instance.
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

AppTheme::AppTheme(QObject *parent)
    : QObject(parent)
{
    // Every property that notifies on changed is re-read when ThemeHelper switches theme.
    connect(&ThemeHelper::instance(), &ThemeHelper::themeChanged, this, &AppTheme::changed);
    // The interface language sets the application's layout direction.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::layoutDirectionChanged, this, &AppTheme::rtlChanged);
}

QColor AppTheme::accentColor()
{
    return ColorHelper::accent();
}

QColor AppTheme::dialogBackground(bool dark)
{
    return dark ? QColor(0x28, 0x27, 0x2A) : QColor(0xF5, 0xF1, 0xFF);
}

QColor AppTheme::inputFill(bool dark)
{
    return dark ? QColor(Qt::black) : QColor(Qt::white);
}

QColor AppTheme::inputBorder()
{
    return AppColors::inputBorder();
}

QColor AppTheme::cardLoadingColor(bool dark)
{
    return dark ? QColor(255, 255, 255, 10) : QColor(0, 0, 0, 10);
}

bool AppTheme::dark() const
{
    return ThemeHelper::instance().dark();
}

bool AppTheme::rtl() const
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft;
}

bool AppTheme::isRtl(QObject *context) const
{
    if (context) {
        // Qt Quick items report their effective direction through the
        // "effectiveLayoutDirection" of their mirroring, when asked.
        const QVariant direction = context->property("effectiveLayoutDirection");
        // An object without that property gives an invalid QVariant, and the application-wide
        // direction is used instead.
        if (direction.isValid())
            return direction.toInt() == Qt::RightToLeft;
    }
    return rtl();
}
