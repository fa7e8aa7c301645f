#pragma once

#include <QPointer>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// One entry of the navigation history: an opened page, or a dialog shown
// over it (dialogs are tracked so that "back" closes them and the observer
// can tell them apart).
struct RouteRecord
{
    int id = 0;
    QString address; // as the caller wrote it, e.g. "/words/?setId=..."
    QString path;    // the matched route's path pattern, e.g. "/words"
    QString page;    // the QML page of the route
    QVariantMap parameters;
    QVariant arguments;
    bool isPopup = false;
    QPointer<QObject> popup;
};
