#pragma once

#include "app_global.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// Rows of a CSV or TSV text: fields separated by one delimiter, rows by a
// line end (LF, CRLF or CR). A field in double quotes may hold the
// delimiter, line ends and doubled quotes (""); a quote that is never
// closed runs to the end of the text, so a truncated file gives what it
// holds. Empty rows are dropped.
class APP_EXPORT DelimitedText
{
public:
    // The delimiters a file may use: comma, semicolon and tab.
    static const QList<QChar> &delimiters();

    static QList<QStringList> parse(const QString &text, QChar delimiter);
    // The delimiter of the three that splits the first rows into the same
    // number of fields (two or more) most often; a tab, else a comma, when
    // none does.
    static QChar detectDelimiter(const QString &text);
};
