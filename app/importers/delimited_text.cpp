/*
 * Parses CSV-like text character by character and guesses the delimiter by parsing a sample with
 * each candidate. parse builds the current field and row in locals that endField and endRow flush;
 * detectDelimiter scores how many sample rows share a width.
 */
#include "importers/delimited_text.h"

#include <QHash>

const QList<QChar> &DelimitedText::delimiters()
{
    static const QList<QChar> all = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')};
    return all;
}

QList<QStringList> DelimitedText::parse(const QString &text, QChar delimiter)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;      // inside a quoted field
    bool fieldQuoted = false; // the field began with a quote
    bool rowHasText = false;
    auto endField = [&] {
        // Only unquoted fields are trimmed; text after a closing quote is appended as well, so "a"
        // b gives "a b".
        row.append(fieldQuoted ? field : field.trimmed());
        rowHasText = rowHasText || !field.trimmed().isEmpty();
        field.clear();
        fieldQuoted = false;
    };
    auto endRow = [&] {
        endField();
        if (rowHasText)
            rows.append(row);
        row.clear();
        rowHasText = false;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != QLatin1Char('"')) {
                field.append(c);
            } else if (i + 1 < size && text.at(i + 1) == QLatin1Char('"')) {
                field.append(c);
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty() && !fieldQuoted) {
            field.clear();
            quoted = true;
            fieldQuoted = true;
        } else if (c == delimiter) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
        } else {
            field.append(c);
        }
    }
    if (!field.isEmpty() || !row.isEmpty() || fieldQuoted)
        endRow();
    return rows;
}

QChar DelimitedText::detectDelimiter(const QString &text)
{
    // The first rows are enough; cut at a line end so no row is split.
    QString sample = text.left(16384);
    const qsizetype lineEnd = sample.lastIndexOf(QLatin1Char('\n'));
    // Cut only when the text was longer than the sample; a sample with no line end past position 0
    // is kept whole.
    if (text.size() > sample.size() && lineEnd > 0)
        sample.truncate(lineEnd);
    QChar best;
    double bestScore = 0;
    for (QChar delimiter : delimiters()) {
        const QList<QStringList> rows = parse(sample, delimiter).mid(0, 50);
        QHash<qsizetype, int> counts;
        for (const QStringList &row : rows)
            ++counts[row.size()];
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.key() < 2)
                continue;
            // Rows that agree count most; more fields break a tie.
            const double score = double(it.value()) / rows.size() * 1000 + double(it.key());
            if (score > bestScore) {
                bestScore = score;
                best = delimiter;
            }
        }
    }
    if (!best.isNull())
        return best;
    return text.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(',');
}
