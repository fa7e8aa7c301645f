/*
 * Lays a study history out as a grid of weeks, with columns for weeks and rows for weekdays. start
 * finds the first day of the grid, and cells gives each day of the window ending today a column, a
 * row and a level. months places month labels over columns, and weekdays names the rows in the
 * locale's week order.
 */
#include "features/study_calendar.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

QDate StudyCalendar::start(const QDate &today, const QLocale &locale)
{
    const QDate first = today.addDays(1 - days);
    // This steps back to the locale's first weekday. A Wednesday (3) with weeks starting on Monday
    // (1) goes back 2 days; the +7 keeps the remainder from going negative when weeks start on
    // Sunday (7), so that Wednesday goes back 3.
    return first.addDays(-((first.dayOfWeek() - int(locale.firstDayOfWeek()) + 7) % 7));
}

int StudyCalendar::columns(const QDate &today, const QLocale &locale)
{
    // The count is the whole weeks from the start to today, plus one for the week that holds
    // today.
    return int(start(today, locale).daysTo(today) / 7) + 1;
}

int StudyCalendar::level(qint64 answers, qint64 busiest)
{
    if (answers <= 0 || busiest <= 0)
        return 0;
    // The level counts quarters of the busiest day, rounded up: with busiest 10, 1 or 2 answers
    // give 1, 3 give 2 (ceil of 1.2) and 10 give 4, while no answers give 0.
    return std::clamp(int(std::ceil(4.0 * double(answers) / double(busiest))), 1, 4);
}

QVariantList StudyCalendar::cells(const StudyHistoryModel &history, const QLocale &locale)
{
    const QDate first = history.today.addDays(1 - days);
    const QDate origin = start(history.today, locale);
    qint64 busiest = 0;
    // Only days inside the window count toward busiest, so older or later entries do not change
    // the scale.
    for (auto it = history.days.lowerBound(first); it != history.days.end() && it.key() <= history.today; ++it)
        busiest = std::max(busiest, it->answers);
    QVariantList list;
    list.reserve(days);
    for (QDate day = first; day <= history.today; day = day.addDays(1)) {
        const qint64 offset = origin.daysTo(day);
        const qint64 answers = history.days.value(day).answers;
        list.append(QVariantMap{{QStringLiteral("column"), int(offset / 7)},
                                {QStringLiteral("row"), int(offset % 7)},
                                {QStringLiteral("date"), locale.toString(day, QLocale::LongFormat)},
                                {QStringLiteral("answers"), answers},
                                {QStringLiteral("level"), level(answers, busiest)}});
    }
    return list;
}

QVariantList StudyCalendar::months(const QDate &today, const QLocale &locale)
{
    const QDate first = today.addDays(1 - days);
    const QDate origin = start(today, locale);
    QVariantList list;
    // Starting at -3 lets the first label through, since column 0 minus -3 is already 3.
    int last = -3;
    for (QDate day = first; day <= today; day = day.addDays(1)) {
        // A label can go only on the first of a month or on the window's first day.
        if (day.day() != 1 && day != first)
            continue;
        const int column = int(origin.daysTo(day) / 7);
        // A label closer than three columns to the previous one is dropped, so the window's first
        // day can hide the label of the following month.
        if (column - last < 3)
            continue;
        last = column;
        list.append(
            QVariantMap{{QStringLiteral("column"), column},
                        {QStringLiteral("label"), locale.standaloneMonthName(day.month(), QLocale::ShortFormat)}});
    }
    return list;
}

QStringList StudyCalendar::weekdays(const QLocale &locale)
{
    QStringList names;
    for (int row = 0; row < 7; ++row)
        names.append(locale.standaloneDayName((int(locale.firstDayOfWeek()) - 1 + row) % 7 + 1, QLocale::NarrowFormat));
    return names;
}
