#pragma once

#include "app_global.h"
#include "importers/word_entry.h"
#include "importers/zip_archive.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// An Anki deck package (.apkg, .colpkg): a zip holding the collection and
// its media, in one of three generations:
//   - "collection.anki2" or "collection.anki21" (SQLite) with a JSON
//     "media" list {"0": "cat.jpg", ...} naming the zip entries "0", "1"...;
//   - "collection.anki21b", the database compressed with zstd, with a
//     "meta" entry (a protobuf message: field 1, the version, 3) and a
//     zstd-compressed protobuf "media" list (field 1, repeated entries
//     whose field 1 is the name); the n-th entry is the zip entry "n",
//     compressed with zstd too.
// A "meta" of another version means a newer format than this reader knows.
//
// Each note gives a word: its first field the word, its second the meaning,
// as text (HTML reduced, [sound:...] and cloze marks dropped), and the first
// picture of any of its fields. Tags are not read.
class APP_EXPORT AnkiPackage
{
public:
    explicit AnkiPackage(const QString &path);

    // Empty when the package was read, else a translation key:
    // "import.error.notDeck" (no collection in it, or not a zip),
    // "import.error.newerDeck" (a newer format) or "import.error.damagedDeck".
    QString error() const { return m_error; }
    const QList<WordEntry> &words() const { return m_words; }
    // The bytes of a picture named by a word; none when the package lacks it.
    std::optional<QByteArray> picture(const QString &name) const;

    // A field as the text of a word.
    static QString fieldText(const QString &html);

private:
    bool readMedia(bool latest);

    std::unique_ptr<ZipArchive> m_zip;
    bool m_latest = false;
    QHash<QString, QString> m_media; // picture name -> zip entry
    QList<WordEntry> m_words;
    QString m_error;
};
