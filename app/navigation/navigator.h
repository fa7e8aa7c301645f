#pragma once

#include "app_global.h"
#include "navigation/my_route_observer.h"
#include "navigation/route_record.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QQmlEngine>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// The five navigation operations over the page stack, and the record of which
// routes (and dialogs) are open. The QML shell performs the page changes this
// object asks for through its signals; everything else (controllers, guards,
// the observer) reads the record kept here.
class APP_EXPORT Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentAddress READ currentAddress NOTIFY currentChanged)
    Q_PROPERTY(QString currentPath READ currentPath NOTIFY currentChanged)
    Q_PROPERTY(int depth READ depth NOTIFY currentChanged)
public:
    static Navigator *instance();
    static Navigator *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void push(const QString &address, const QVariant &arguments = QVariant());
    Q_INVOKABLE void replace(const QString &address, const QVariant &arguments = QVariant());
    Q_INVOKABLE void replaceAll(const QString &address);
    Q_INVOKABLE void popAndPush(const QString &address, const QVariant &arguments = QVariant());
    Q_INVOKABLE void back();

    // Dialogs report themselves so that "back" closes them first.
    Q_INVOKABLE void popupOpened(QObject *popup);
    Q_INVOKABLE void popupClosed(QObject *popup);

    Q_INVOKABLE QVariantMap parametersOf(int routeId) const;
    Q_INVOKABLE QVariant argumentsOf(int routeId) const;
    Q_INVOKABLE QString pageUrl(const QString &page) const;

    QString currentAddress() const;
    QString currentPath() const;
    int depth() const;
    QList<RouteRecord> records() const { return m_records; }
    const RouteRecord *top() const;

    // The route whose page is being built right now (0 outside a page change).
    int buildingRouteId() const;
    void scheduleReady(int routeId);
    void setWindow(QQuickWindow *window);
    MyRouteObserver &observer() { return *m_observer; }
    void setObserver(std::unique_ptr<MyRouteObserver> observer);
    // Forgets every route without closing anything; for a fresh start.
    void reset();

signals:
    // Requests to the QML page stack; handled synchronously by the shell.
    void pushPage(const QString &pageUrl, int routeId, bool instant);
    void replacePage(const QString &pageUrl, int routeId, bool instant);
    void replaceAllPages(const QString &pageUrl, int routeId, bool instant);
    void popPage();
    void closePopup(QObject *popup);
    void currentChanged();

private:
    explicit Navigator(QObject *parent = nullptr);
    void perform(std::function<void()> operation);
    bool open(const QString &address, const QVariant &arguments, RouteRecord &record) const;
    void removeTop(bool notifyObserver);
    void build(const RouteRecord &record, void (Navigator::*signal)(const QString &, int, bool));

    QList<RouteRecord> m_records;
    std::unique_ptr<MyRouteObserver> m_observer;
    QPointer<QQuickWindow> m_window;
    int m_nextId = 1;
    int m_building = 0;
    bool m_busy = false;
};
