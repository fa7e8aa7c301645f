/*
 * Records each page address that becomes visible in m_history. When a page is popped, it looks up
 * the controller of the screen shown again in ControllerRegistry and calls a refresh method on it
 * by name.
 */
#include "navigation/my_route_observer.h"

#include "navigation/controller.h"
#include "navigation/controller_registry.h"
#include "tools/path.h"

#include <QMetaObject>
#include <QUrl>

void MyRouteObserver::didPush(const RouteRecord &route, const RouteRecord *)
{
    if (!route.isPopup)
        m_history.append(route.address);
}

void MyRouteObserver::didPop(const RouteRecord &route, const RouteRecord *previousRoute)
{
    // Dialogs, menus and sheets close without any bookkeeping at all.
    if (route.isPopup)
        return;

    // The page returned to counts as shown again, so it is appended a second time.
    if (previousRoute)
        m_history.append(previousRoute->address);

    const QString name = previousRoute ? previousRoute->address : QStringLiteral("/");
    // Only the path part of the address is compared, after pathNorm, so query arguments do not
    // affect which screen is refreshed; with no page left, "/" is used.
    const QString path = pathNorm(QUrl(name, QUrl::TolerantMode).path());

    auto &registry = ControllerRegistry::instance();
    if (path == QLatin1String("words")) {
        // The method is resolved by name at run time, so if the controller has no invokable
        // "updateProgress" nothing is called.
        if (QObject *words = registry.find(QStringLiteral("WordsController")))
            QMetaObject::invokeMethod(words, "updateProgress");
    } else if (path == QLatin1String("sets")) {
        if (QObject *sets = registry.find(QStringLiteral("SetsController")))
            QMetaObject::invokeMethod(sets, "fetchAllSets");
    }
}
