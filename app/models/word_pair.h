#pragma once

#include <QList>
#include <QString>

// A word and its meaning, nothing else: a line of the import text, a pair of
// the AI word generation, one card of the printed flash cards, one line of
// the clipboard export.
struct WordPair
{
    QString word;
    QString meaning;

    // The pairs of any list of records that have `word` and `meaning`.
    template<typename Record>
    static QList<WordPair> listOf(const QList<Record> &records)
    {
        QList<WordPair> pairs;
        pairs.reserve(records.size());
        for (const Record &record : records)
            pairs.append({record.word, record.meaning});
        return pairs;
    }

    bool operator==(const WordPair &other) const = default;
};
