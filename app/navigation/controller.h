#pragma once

#include "app_global.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Base of every screen controller. A page declares its controller; when the
// declaration completes, the controller enters the registry under its type
// and belongs to the route whose page is being built.
//   onInit  - right after registration
//   onReady - once the page's first frame has been shown
//   onClose - when the route is removed; then it leaves the registry
class APP_EXPORT Controller : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    QML_UNCREATABLE("Controller is a base class")
    Q_PROPERTY(QVariantMap parameters READ parameters NOTIFY routeChanged)
    Q_PROPERTY(QVariant arguments READ arguments NOTIFY routeChanged)
public:
    explicit Controller(QObject *parent = nullptr);
    ~Controller() override;

    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}

    // The parameters and arguments of the route this controller belongs to.
    QVariantMap parameters() const;
    QVariant arguments() const;
    Q_INVOKABLE QString parameter(const QString &name, const QString &fallback = QString()) const;
    int routeId() const { return m_routeId; }

    // Called by the registry.
    void attach(int routeId);
    void markReady();
    void markClosed();
    bool isReady() const { return m_ready; }
    bool isClosed() const { return m_closed; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void routeChanged();
    void ready();
    void closed();

private:
    int m_routeId = 0;
    bool m_ready = false;
    bool m_closed = false;
};
