#pragma once

#include "app_global.h"
#include "models/study_history_model.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QVariantList>

// The calendar of a year of study on the statistics screen: one cell per day
// of the last `days` (today the last), in columns of weeks that start on the
// interface language's first day of the week, shaded by the day's answers.
class APP_EXPORT StudyCalendar
{
public:
    static constexpr int days = 365;

    // {"column", "row", "date" (the day as the language writes it),
    //  "answers", "level" (0: none; 1 to 4 by share of the busiest day)}.
    static QVariantList cells(const StudyHistoryModel &history, const QLocale &locale);
    // {"column", "label"}: the short name of a month over the column where it
    // begins (none closer than three columns to the one before).
    static QVariantList months(const QDate &today, const QLocale &locale);
    // The names of the rows' weekdays, shortest form, from the first row.
    static QStringList weekdays(const QLocale &locale);
    static int columns(const QDate &today, const QLocale &locale);
    static int level(qint64 answers, qint64 busiest);

private:
    // The first day of the first column.
    static QDate start(const QDate &today, const QLocale &locale);
};
