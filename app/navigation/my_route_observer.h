#pragma once

#include "app_global.h"
#include "navigation/route_record.h"

#include <QList>

// Refreshes the sets and words screens when the learner comes back to them.
class APP_EXPORT MyRouteObserver
{
public:
    virtual ~MyRouteObserver() = default;

    virtual void didPush(const RouteRecord &route, const RouteRecord *previousRoute);
    virtual void didPop(const RouteRecord &route, const RouteRecord *previousRoute);

    // The pages the observer has seen become visible, oldest first.
    const QList<QString> &history() const { return m_history; }

private:
    QList<QString> m_history;
};
