/*
 * Keeps the theme name for QML in one object that lives for the whole process. The constructor
 * reads the stored theme only if storage is already loaded; otherwise applyStoredTheme must run
 * once storage is ready. changeTheme saves before it switches, so themeChanged fires only after
 * the save answers.
 */
#include "helpers/theme_helper.h"

#include "helpers/set_if_changed.h"
#include "helpers/store_helper.h"

ThemeHelper &ThemeHelper::instance()
{
    static ThemeHelper *helper = new ThemeHelper;
    return *helper;
}

ThemeHelper *ThemeHelper::create(QQmlEngine *, QJSEngine *)
{
    ThemeHelper *helper = &instance();
    // The helper sits in a static pointer that is never freed; CppOwnership stops the JS engine
    // from deleting it.
    QJSEngine::setObjectOwnership(helper, QJSEngine::CppOwnership);
    return helper;
}

ThemeHelper::ThemeHelper(QObject *parent)
    : QObject(parent)
{
    if (storage().isLoaded())
        m_theme = storage().readString(QStringLiteral("theme"), QStringLiteral("light"));
}

void ThemeHelper::setTheme(const QString &name)
{
    setIfChanged(m_theme, name, this, &ThemeHelper::themeChanged);
}

void ThemeHelper::applyStoredTheme()
{
    setTheme(storage().readString(QStringLiteral("theme"), QStringLiteral("light")));
}

void ThemeHelper::changeTheme(const QString &name)
{
    changeTheme(name, {});
}

void ThemeHelper::changeTheme(const QString &name, std::function<void()> done)
{
    storage().save(QStringLiteral("theme"), name, [this, name, done = std::move(done)](bool) {
        setTheme(name);
        if (done)
            done();
    });
}

void ThemeHelper::toggle()
{
    changeTheme(m_theme == QLatin1String("light") ? QStringLiteral("dark") : QStringLiteral("light"));
}
