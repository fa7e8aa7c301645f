#include "main_window.h"

#include "app_view.h"
#include "services/host_services.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQuickWindow>
#include <QScreen>

MainWindow::MainWindow(QObject *parent)
    : QObject(parent)
{}

void MainWindow::awake()
{
    m_view = new AppView(this);
    connect(m_view, &AppView::started, this, &MainWindow::frame);
    connect(m_view, &AppView::failed, this, &MainWindow::failed);
    registerHostServices(m_view);
    m_view->run();
}

void MainWindow::frame(QQuickWindow *window)
{
    m_window = window;
    window->setTitle(QStringLiteral("Vocaby"));
    window->setIcon(QIcon(QStringLiteral(":/host/resources/vocaby.svg")));
    window->setMinimumSize(QSize(minimumWidth, minimumHeight));

    QSize size(defaultWidth, defaultHeight);
    if (const QScreen *screen = window->screen()) {
        const QRect available = screen->availableGeometry();
        size = size.boundedTo(available.size() * 0.9).expandedTo(window->minimumSize());
        window->setGeometry(QRect(available.center() - QPoint(size.width() / 2, size.height() / 2), size));
    } else {
        window->resize(size);
    }
    window->show();
}
