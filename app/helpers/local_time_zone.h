#pragma once

#include "app_global.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The learner's time zone as the server takes it (member "time_zone" of the
// flashcard answers): the system's IANA name ("Europe/Berlin"), or, where the
// system names none the server knows, its offset from UTC now ("+03:30").
class APP_EXPORT LocalTimeZone
{
public:
    static QString name();
    // The name for a system zone id and its offset at `moment`.
    static QString nameOf(const QByteArray &systemId, int offsetSeconds);
    // "+HH:MM" / "-HH:MM".
    static QString offsetText(int offsetSeconds);
};
