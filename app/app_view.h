#pragma once

#include "app_global.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;
class AppMain;

// The view controller the host embeds: it owns the QML engine, takes the
// host's platform services, and runs the library's start-up.
class APP_EXPORT AppView : public QObject
{
    Q_OBJECT
public:
    explicit AppView(QObject *parent = nullptr);
    ~AppView() override;

    void registerService(const QString &channel, QObject *service);
    // Starts the library; started() or failed() tells how it went.
    void run();

    QQmlApplicationEngine *engine() const;
    QQuickWindow *window() const;
    QString initialRoute() const;

signals:
    void started(QQuickWindow *window);
    void failed(const QString &reason);

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<AppMain> m_main;
};
