#include "quick_items.h"

#include "navigation/navigator.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem *findItem(QQuickWindow *window, const QString &name)
{
    return window ? findItem(window->contentItem(), name) : nullptr;
}

static QQuickItem *pageStack(QQuickWindow *window)
{
    return window ? window->findChild<QQuickItem *>(QStringLiteral("pageStack")) : nullptr;
}

QQuickItem *currentPage(QQuickWindow *window)
{
    QQuickItem *stack = pageStack(window);
    return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

bool openPage(QQuickWindow *window, const QString &address, const QString &pageName, int timeoutMs)
{
    Navigator::instance()->replaceAll(address);
    QQuickItem *stack = pageStack(window);
    return stack
        && QTest::qWaitFor(
               [&] {
                   QQuickItem *page = currentPage(window);
                   return page && page->objectName() == pageName && !stack->property("busy").toBool();
               },
               timeoutMs);
}

void typeText(QQuickWindow *window, const QString &text)
{
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(window, &release);
    }
}
