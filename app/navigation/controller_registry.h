#pragma once

#include "app_global.h"

#include <QList>
#include <QPointer>
#include <QString>

class Controller;

// Process-wide registry of live screen controllers, looked up by type name.
// When a type is registered more than once (the same screen opened twice),
// the newest instance answers.
class APP_EXPORT ControllerRegistry
{
public:
    static ControllerRegistry &instance();

    void put(Controller *controller);
    void forget(Controller *controller);

    Controller *find(const QString &typeName) const;
    template<typename T>
    T *find() const
    {
        const QString name = QString::fromLatin1(T::staticMetaObject.className());
        return qobject_cast<T *>(find(name.mid(name.lastIndexOf(QLatin1Char(':')) + 1)));
    }

    // Hooks of the controllers that belong to a route.
    void readyRoute(int routeId);
    void closeRoute(int routeId);
    QList<Controller *> controllersOf(int routeId) const;

private:
    QList<QPointer<Controller>> m_controllers;
};
