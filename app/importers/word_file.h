#pragma once

#include "app_global.h"
#include "importers/anki_package.h"
#include "importers/word_entry.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A file of words to import, as the learner shapes it: a table (CSV or TSV),
// the text export of a flashcard site (cards), or an Anki deck.
//
//     WordFile file = WordFile::open(path);
//     if (!file.error().isEmpty()) show(file.error());
//     file.setMeaningColumn(2);
//     for (const WordEntry &entry : file.entries()) ...
class APP_EXPORT WordFile
{
public:
    enum class Kind { Table, Cards, Deck };

    // Decks by their extension (.apkg, .colpkg) or their zip signature;
    // ".txt" files as cards (tab and line end); anything else as a table
    // with its delimiter detected and a header row when the first row looks
    // like one (two or more cells, none repeated further down, one named like
    // "word", "term", "meaning", "definition"...: the learner can change
    // this); a header's "word" and "meaning" columns are the chosen ones.
    static WordFile open(const QString &path);
    // Text as it came from a file of that name (tests, dropped text).
    static WordFile fromText(const QString &text, Kind kind);

    // Empty, or the translation key of why the file cannot be imported.
    QString error() const { return m_error; }
    Kind kind() const { return m_kind; }
    void setKind(Kind kind);

    QChar delimiter() const { return m_delimiter; }
    void setDelimiter(QChar delimiter) { m_delimiter = delimiter; }
    QString termSeparator() const { return m_termSeparator; }
    void setTermSeparator(const QString &separator) { m_termSeparator = separator; }
    QString cardSeparator() const { return m_cardSeparator; }
    void setCardSeparator(const QString &separator) { m_cardSeparator = separator; }
    // Columns counted from 0.
    int wordColumn() const { return m_wordColumn; }
    void setWordColumn(int column) { m_wordColumn = column; }
    int meaningColumn() const { return m_meaningColumn; }
    void setMeaningColumn(int column) { m_meaningColumn = column; }
    bool headerRow() const { return m_headerRow; }
    void setHeaderRow(bool header) { m_headerRow = header; }

    // Every row as the file is split now (a deck: word, meaning), the
    // header row included.
    QList<QStringList> rows() const;
    // The words: the chosen columns of each row after the header, rows
    // without a word or meaning left out.
    QList<WordEntry> entries() const;
    // A picture of an entry: a deck's picture bytes; none for another kind.
    std::optional<QByteArray> picture(const QString &name) const;

private:
    Kind m_kind = Kind::Table;
    QString m_text;
    std::shared_ptr<const AnkiPackage> m_deck;
    QString m_error;
    QChar m_delimiter = QLatin1Char(',');
    QString m_termSeparator = QStringLiteral("\t");
    QString m_cardSeparator = QStringLiteral("\n");
    int m_wordColumn = 0;
    int m_meaningColumn = 1;
    bool m_headerRow = false;
};
