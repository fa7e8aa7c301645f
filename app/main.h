#pragma once

#include "app_global.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>

class QQmlApplicationEngine;

// The library's start-up, one step after the other: Firebase, the settings
// store, the translations, the stored language and theme, the first route,
// the root view, and last the push set-up (not awaited).
class APP_EXPORT AppMain : public QObject
{
    Q_OBJECT
public:
    explicit AppMain(QQmlApplicationEngine *engine, QObject *parent = nullptr);

    // The five services whose application side registers before start-up;
    // a missing one is reported and start-up goes on.
    static void registerPlugins();
    void start();

    QString initialRoute() const { return m_initialRoute; }
    QQuickWindow *window() const { return m_window; }

signals:
    void started(QQuickWindow *window);
    void failed(const QString &reason);

private:
    bool initialiseFirebase(QString *error);
    void loadTranslations();
    void buildRootView();
    void fail(const QString &reason);

    QQmlApplicationEngine *m_engine;
    QString m_locale;
    QString m_theme;
    QString m_initialRoute;
    QString m_fallbackLocale;
    QPointer<QQuickWindow> m_window;
};
