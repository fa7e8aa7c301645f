#pragma once

#include "app_global.h"

#include <QObject>
#include <QString>

#include <functional>

// Desktop notifications of the session (on Linux the freedesktop
// notification server). Registered for completeness; App does not use it.
class APP_EXPORT LocalNotificationsService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // ok: the notification server took it, with its id; otherwise error
    // says why (no session bus, no notification server, refused).
    using Callback = std::function<void(bool ok, uint id, const QString &error)>;

    // Shows a notification; the callback runs later on the event loop.
    virtual void show(const QString &title, const QString &body, Callback done) = 0;
    // Withdraws a shown notification; unknown ids are ignored.
    virtual void close(uint id) = 0;

signals:
    // The learner clicked the notification.
    void activated(uint id);
};
