/*
 * Owns the QML engine and an AppMain built on that engine, and re-emits AppMain's started and
 * failed signals as its own. The host constructs it, registers services, then calls run; window
 * and initialRoute are answered by AppMain.
 */
#include "app_view.h"

#include "main.h"
#include "platform/service_registry.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

AppView::AppView(QObject *parent)
    : QObject(parent)
{
    // The style is chosen before any QML is loaded, which is when Qt Quick Controls take it up.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // The QML module of the library lives in its resources.
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // m_main is declared after m_engine, so it is destroyed first, while the engine it was given
    // still exists.
    m_main = std::make_unique<AppMain>(m_engine.get());
    connect(m_main.get(), &AppMain::started, this, &AppView::started);
    connect(m_main.get(), &AppMain::failed, this, &AppView::failed);
}

AppView::~AppView() = default;

void AppView::registerService(const QString &channel, QObject *service)
{
    // Services go into the process-wide ServiceRegistry, not into this object.
    ServiceRegistry::instance().registerService(channel, service);
}

void AppView::run()
{
    m_main->start();
}

QQmlApplicationEngine *AppView::engine() const
{
    return m_engine.get();
}

QQuickWindow *AppView::window() const
{
    return m_main->window();
}

QString AppView::initialRoute() const
{
    return m_main->initialRoute();
}
