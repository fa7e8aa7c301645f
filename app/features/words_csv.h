#pragma once

#include "app_global.h"
#include "models/word_pair.h"

#include <QByteArray>
#include <QList>
#include <QString>

// "Export to CSV": the words of a set as a CSV file that spreadsheets open,
// in UTF-8 with a byte order mark (so that spreadsheet programs take it as
// UTF-8), a header row "word,meaning", then one row per pair in list order,
// rows ended by CRLF. A field holding a comma, a quote, a line end or
// surrounding spaces is quoted, its quotes doubled.
class APP_EXPORT WordsCsv
{
public:
    static QByteArray csv(const QList<WordPair> &words);
    // Writes csv(words) to path, all or nothing.
    static bool save(const QList<WordPair> &words, const QString &path);
};
