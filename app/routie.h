#pragma once

#include "app_global.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// One entry of the route table: its path pattern (segments written ":name"
// bind a parameter), the QML page it opens and whether it opens without a
// transition.
struct RouteEntry
{
    QString path;
    QString page;
    bool instant = false;
};

// The result of matching an address: the route's index in the table and its
// parameters (decoded query parameters plus bound path parameters).
struct RouteMatch
{
    int index = -1;
    RouteEntry route;
    QVariantMap parameters;
};

// The route table of the application and the matching of addresses to it.
class APP_EXPORT Routie
{
public:
    static const QList<RouteEntry> &pages();

    // Matches "/words?setId=1", "/words/?setId=1" and "words?setId=1" alike.
    static std::optional<RouteMatch> match(const QString &address);
    // The path part of an address with empty segments dropped ("/words/" -> "words").
    static QString normalisedPath(const QString &address);
};
