#include "running_app.h"

#include "app_view.h"
#include "quick_items.h"
#include "services/host_services.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

RunningApp::RunningApp() = default;
RunningApp::~RunningApp() = default;

QString RunningApp::start(const QSize &size)
{
    qRegisterMetaType<QQuickWindow *>();
    m_view = std::make_unique<AppView>();
    registerHostServices(&m_host);
    QSignalSpy started(m_view.get(), &AppView::started);
    m_view->run();
    if (!QTest::qWaitFor([&] { return started.size() == 1; }, 10000))
        return QStringLiteral("the app did not start");
    if (size.isValid())
        m_view->window()->resize(size);
    m_view->window()->show();
    if (!QTest::qWaitForWindowExposed(m_view->window()))
        return QStringLiteral("the window was not shown");
    return {};
}

QQuickWindow *RunningApp::window() const
{
    return m_view ? m_view->window() : nullptr;
}

QQuickItem *RunningApp::page() const
{
    return currentPage(window());
}

QQuickItem *RunningApp::child(const char *name) const
{
    QQuickItem *current = page();
    return current ? current->findChild<QQuickItem *>(name) : nullptr;
}

QQuickItem *RunningApp::item(const QString &name) const
{
    return findItem(page(), name);
}

bool RunningApp::open(const QString &address, const QString &pageName, int timeoutMs) const
{
    return openPage(window(), address, pageName, timeoutMs);
}

void RunningApp::click(QQuickItem *target) const
{
    if (!target)
        return;
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
}
