#pragma once

#include "app_global.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// Process-wide table of the platform services the host registered, by channel
// name. The host owns the services; the registry only points at them.
class APP_EXPORT ServiceRegistry
{
public:
    static ServiceRegistry &instance();

    void registerService(const QString &channel, QObject *service);
    void unregisterService(const QString &channel);
    QObject *service(const QString &channel) const;
    QStringList channels() const;

    // The service of a channel as its interface type, or nullptr when the
    // channel is empty or holds an object of another type.
    template<typename T>
    T *get(const QString &channel) const
    {
        return qobject_cast<T *>(service(channel));
    }

private:
    QHash<QString, QPointer<QObject>> m_services;
    QStringList m_order;
};
