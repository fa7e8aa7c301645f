/*
 * Keeps the live controllers in registration order as QPointers, so deleted ones turn null instead
 * of dangling. put attaches a new controller to the route being built, runs onInit and asks the
 * Navigator to schedule the ready hook. find searches from the newest end, and readyRoute and
 * closeRoute drive the hooks of every controller on one route.
 */
#include "navigation/controller_registry.h"

#include "navigation/controller.h"
#include "navigation/navigator.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcControllers, "vocaby.controllers")

ControllerRegistry &ControllerRegistry::instance()
{
    static ControllerRegistry registry;
    return registry;
}

void ControllerRegistry::put(Controller *controller)
{
    // A second put for the same controller is ignored, so onInit runs only once.
    if (!controller || m_controllers.contains(controller))
        return;
    m_controllers.append(controller);
    // The route is attached before onInit, so parameters() and arguments() already answer inside
    // onInit.
    controller->attach(Navigator::instance()->buildingRouteId());
    qCDebug(lcControllers) << "registered" << controller->metaObject()->className() << "on route"
                           << controller->routeId();
    controller->onInit();
    // Build also schedules the ready hook for the route; markReady's own guard keeps onReady to
    // one call.
    Navigator::instance()->scheduleReady(controller->routeId());
}

void ControllerRegistry::forget(Controller *controller)
{
    m_controllers.removeAll(controller);
    // Also drops the null entries left behind by controllers that were deleted without going
    // through forget.
    m_controllers.removeAll(nullptr);
}

// The type's name without its namespace: "vocaby::WordsController" and
// "WordsController" name the same screen.
static QString typeNameOf(const QObject *object)
{
    const QString name = QString::fromLatin1(object->metaObject()->className());
    // lastIndexOf returns -1 when there is no colon, so +1 keeps the whole name; for
    // "vocaby::WordsController" it cuts after the last ':'.
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

Controller *ControllerRegistry::find(const QString &typeName) const
{
    // Searching from the end makes the newest registration win, and closed controllers are
    // skipped.
    for (auto it = m_controllers.crbegin(); it != m_controllers.crend(); ++it) {
        Controller *controller = it->data();
        if (controller && !controller->isClosed() && typeNameOf(controller) == typeName)
            return controller;
    }
    return nullptr;
}

QList<Controller *> ControllerRegistry::controllersOf(int routeId) const
{
    QList<Controller *> result;
    for (const auto &controller : m_controllers) {
        if (controller && controller->routeId() == routeId)
            result.append(controller.data());
    }
    return result;
}

void ControllerRegistry::readyRoute(int routeId)
{
    // controllersOf returns a copy, so hooks may register or forget controllers without disturbing
    // this loop.
    for (Controller *controller : controllersOf(routeId))
        controller->markReady();
}

void ControllerRegistry::closeRoute(int routeId)
{
    for (Controller *controller : controllersOf(routeId)) {
        // onClose runs while the controller is still listed; its closed flag already hides it from
        // find.
        controller->markClosed();
        forget(controller);
    }
}
