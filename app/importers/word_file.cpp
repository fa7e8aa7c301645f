/*
 * Turns a path or a text into word entries. open() hands zip packages to AnkiPackage and reads
 * anything else as decoded text. setKind() then judges from the first rows whether there is a
 * header and which columns hold the word and the meaning. rows() and entries() parse the held text
 * again on every call with the current delimiter, separators and columns, so the setters take
 * effect on the next call.
 */
#include "importers/word_file.h"

#include "importers/card_text.h"
#include "importers/delimited_text.h"
#include "importers/text_decoding.h"

#include <QFile>
#include <QFileInfo>

namespace {

// 64 MiB, checked against the file size before reading; decks are not held to it.
constexpr qint64 maxTextFile = 64LL * 1024 * 1024;

// Kept in lower case because columnNamed lowers each cell, so "Word" or "TERM" match too.
const QStringList &wordNames()
{
    static const QStringList names = {QStringLiteral("word"), QStringLiteral("term"), QStringLiteral("front")};
    return names;
}

const QStringList &meaningNames()
{
    static const QStringList names = {QStringLiteral("meaning"), QStringLiteral("definition"), QStringLiteral("back"),
                                      QStringLiteral("translation")};
    return names;
}

// The first cell of a header row whose name is one of names, or fallback.
int columnNamed(const QStringList &header, const QStringList &names, int fallback)
{
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (names.contains(header.at(i).toLower()))
            return int(i);
    }
    return fallback;
}

// A first row that names columns: two or more cells, none of them found in
// that column further down, one of them a usual name of the word's or the
// meaning's column.
bool looksLikeHeader(const QList<QStringList> &rows)
{
    if (rows.size() < 2 || rows.first().size() < 2)
        return false;
    const QStringList &first = rows.first();
    for (qsizetype column = 0; column < first.size(); ++column) {
        if (first.at(column).isEmpty())
            return false;
        // Only rows 1 to 199 are compared. A shorter row counts as an empty cell, which never
        // equals a header cell because empty header cells have already returned false.
        for (qsizetype row = 1; row < rows.size() && row < 200; ++row) {
            if (rows.at(row).value(column) == first.at(column))
                return false;
        }
    }
    return columnNamed(first, wordNames() + meaningNames(), -1) >= 0;
}

} // namespace

WordFile WordFile::open(const QString &path)
{
    WordFile file;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        file.m_error = QStringLiteral("import.error.unreadable");
        return file;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    // peek leaves the read position at 0, so readAll below still gets the whole file; the zip
    // signature makes any file a deck whatever its extension.
    const QByteArray start = in.peek(4);
    if (suffix == QLatin1String("apkg") || suffix == QLatin1String("colpkg") || start == QByteArray("PK\x03\x04", 4)) {
        in.close();
        file.m_kind = Kind::Deck;
        file.m_deck = std::make_shared<const AnkiPackage>(path);
        file.m_error = file.m_deck->error();
        return file;
    }
    if (in.size() > maxTextFile) {
        file.m_error = QStringLiteral("import.error.tooLarge");
        return file;
    }
    const QByteArray bytes = in.readAll();
    // UTF-16 text holds zero bytes, so they are allowed only after a UTF-16 mark.
    if (bytes.contains('\0') && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF")) {
        file.m_error = QStringLiteral("import.error.unreadable");
        return file;
    }
    return fromText(TextDecoding::decode(bytes), suffix == QLatin1String("txt") ? Kind::Cards : Kind::Table);
}

WordFile WordFile::fromText(const QString &text, Kind kind)
{
    WordFile file;
    file.m_text = text;
    // Set before setKind, which parses with it.
    file.m_delimiter = DelimitedText::detectDelimiter(text);
    file.setKind(kind);
    return file;
}

void WordFile::setKind(Kind kind)
{
    if (m_deck)
        return; // a deck stays one
    m_kind = kind;
    // Only the first 65536 characters are parsed to judge the header.
    const QList<QStringList> first = DelimitedText::parse(m_text.left(65536), m_delimiter);
    m_headerRow = kind == Kind::Table && looksLikeHeader(first);
    if (m_headerRow) {
        // Without a header row the columns keep their current values. With ["definition", "term"]
        // the word column is 1 and the meaning column is 0; with ["word", "notes"] the meaning
        // falls back to 1.
        m_wordColumn = columnNamed(first.first(), wordNames(), 0);
        m_meaningColumn = columnNamed(first.first(), meaningNames(), m_wordColumn == 0 ? 1 : 0);
    }
}

QList<QStringList> WordFile::rows() const
{
    switch (m_kind) {
    case Kind::Table:
        return DelimitedText::parse(m_text, m_delimiter);
    case Kind::Cards:
        return CardText::parse(m_text, m_termSeparator, m_cardSeparator);
    // A deck is not split from text; one made by fromText with Kind::Deck has no package and so
    // has no rows.
    case Kind::Deck:
        break;
    }
    QList<QStringList> rows;
    if (m_deck) {
        for (const WordEntry &entry : m_deck->words())
            rows.append({entry.word, entry.meaning});
    }
    return rows;
}

QList<WordEntry> WordFile::entries() const
{
    QList<WordEntry> entries;
    if (m_kind == Kind::Deck) {
        if (m_deck) {
            for (const WordEntry &entry : m_deck->words()) {
                if (!entry.word.isEmpty() && !entry.meaning.isEmpty())
                    entries.append(entry);
            }
        }
        return entries;
    }
    const QList<QStringList> all = rows();
    // Cards always take their first two parts, whatever columns are chosen.
    const int word = m_kind == Kind::Cards ? 0 : m_wordColumn;
    const int meaning = m_kind == Kind::Cards ? 1 : m_meaningColumn;
    for (qsizetype i = (m_kind == Kind::Table && m_headerRow) ? 1 : 0; i < all.size(); ++i) {
        // value() gives an empty string past a row's end, so short rows drop out; simplified()
        // trims and collapses inner whitespace.
        WordEntry entry{all.at(i).value(word).simplified(), all.at(i).value(meaning).simplified(), QString()};
        if (!entry.word.isEmpty() && !entry.meaning.isEmpty())
            entries.append(entry);
    }
    return entries;
}

std::optional<QByteArray> WordFile::picture(const QString &name) const
{
    if (!m_deck)
        return std::nullopt;
    return m_deck->picture(name);
}
