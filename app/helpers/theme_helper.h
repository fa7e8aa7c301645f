#pragma once

#include "app_global.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <functional>

// The light or dark theme. QML singleton `ThemeHelper`: properties theme
// ("light" / "dark") and dark (any theme but "light"); verbs
// changeTheme(name) and toggle().
class APP_EXPORT ThemeHelper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString theme READ theme NOTIFY themeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY themeChanged)
public:
    static ThemeHelper &instance();
    static ThemeHelper *create(QQmlEngine *, QJSEngine *);

    QString theme() const { return m_theme; }
    bool dark() const { return m_theme != QLatin1String("light"); }

    // Start-up: the stored "theme" (default "light"). Call after storage().init.
    void applyStoredTheme();
    // Stores name under "theme", then switches to it. done runs after that.
    Q_INVOKABLE void changeTheme(const QString &name);
    void changeTheme(const QString &name, std::function<void()> done);
    // "dark" while light, else "light": the theme button's action.
    Q_INVOKABLE void toggle();

signals:
    void themeChanged();

private:
    explicit ThemeHelper(QObject *parent = nullptr);
    void setTheme(const QString &name);

    QString m_theme = QStringLiteral("light");
};
