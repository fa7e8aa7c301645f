#include "platform/service_registry.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcServices, "vocaby.services")

ServiceRegistry &ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

void ServiceRegistry::registerService(const QString &channel, QObject *service)
{
    if (!m_services.contains(channel))
        m_order.append(channel);
    m_services.insert(channel, service);
    qCDebug(lcServices) << "registered" << channel;
}

void ServiceRegistry::unregisterService(const QString &channel)
{
    m_services.remove(channel);
    m_order.removeAll(channel);
}

QObject *ServiceRegistry::service(const QString &channel) const
{
    const auto it = m_services.constFind(channel);
    if (it == m_services.constEnd() || it->isNull()) {
        qCWarning(lcServices) << "no service registered for" << channel;
        return nullptr;
    }
    return it->data();
}

QStringList ServiceRegistry::channels() const
{
    return m_order;
}
