#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

class AppView;
class QQuickItem;
class QQuickWindow;

// The whole app in a shown window, with the host's services registered, as
// the screen tests drive it: the page on top, its items, addresses and clicks.
class RunningApp
{
public:
    RunningApp();
    ~RunningApp();

    // Runs the app, waits until it has started and shows its window (at size
    // when given). Empty when every step worked, else the step that failed.
    QString start(const QSize &size = {});

    QQuickWindow *window() const;
    QQuickItem *page() const;
    // An item of the page on top: `child` through its QObject children, `item`
    // through the item tree (list delegates, popups).
    QQuickItem *child(const char *name) const;
    QQuickItem *item(const QString &name) const;
    // Replaces every route by the address and waits until pageName is on top
    // and settled.
    bool open(const QString &address, const QString &pageName, int timeoutMs = 10000) const;
    // A left click at the centre of target.
    void click(QQuickItem *target) const;

private:
    QObject m_host;
    std::unique_ptr<AppView> m_view;
};
