/*
 * Runs a controller's lifecycle. componentComplete hands the controller to ControllerRegistry,
 * which attaches the route id and calls onInit. markReady and markClosed each run their hook and
 * signal at most once, and a closed controller never becomes ready. The destructor removes the
 * controller from the registry.
 */
#include "navigation/controller.h"

#include "navigation/controller_registry.h"
#include "navigation/navigator.h"

Controller::Controller(QObject *parent)
    : QObject(parent)
{}

Controller::~Controller()
{
    ControllerRegistry::instance().forget(this);
}

void Controller::componentComplete()
{
    ControllerRegistry::instance().put(this);
}

void Controller::attach(int routeId)
{
    m_routeId = routeId;
    emit routeChanged();
}

QVariantMap Controller::parameters() const
{
    // The route is looked up by id on every call, so once the route has been removed this returns
    // an empty map.
    return Navigator::instance()->parametersOf(m_routeId);
}

QVariant Controller::arguments() const
{
    return Navigator::instance()->argumentsOf(m_routeId);
}

QString Controller::parameter(const QString &name, const QString &fallback) const
{
    const QVariant value = parameters().value(name);
    // A missing name gives the fallback, while a name that is present with an empty value returns
    // the empty text.
    return value.isValid() ? value.toString() : fallback;
}

void Controller::markReady()
{
    if (m_ready || m_closed)
        return;
    m_ready = true;
    onReady();
    emit ready();
}

void Controller::markClosed()
{
    if (m_closed)
        return;
    m_closed = true;
    onClose();
    emit closed();
}
