#include "helpers/local_time_zone.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cstdlib>

QString LocalTimeZone::name()
{
    return nameOf(QTimeZone::systemTimeZoneId(), QDateTime::currentDateTime().offsetFromUtc());
}

QString LocalTimeZone::nameOf(const QByteArray &systemId, int offsetSeconds)
{
    // Area/Location names of the tz database, and UTC itself; anything else
    // (an empty id, "localtime", a POSIX rule) goes as the offset.
    static const QRegularExpression iana(QStringLiteral("^(UTC|[A-Za-z]+(/[A-Za-z0-9_+\\-]+)+)$"));
    const QString id = QString::fromLatin1(systemId);
    if (iana.match(id).hasMatch())
        return id;
    return offsetText(offsetSeconds);
}

QString LocalTimeZone::offsetText(int offsetSeconds)
{
    const int minutes = std::abs(offsetSeconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
