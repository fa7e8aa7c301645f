#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Anki deck packages written the way Anki writes each generation, for the
// import tests: a zip with the collection (SQLite, the notes' fields joined
// by U+001F), the media list and the media files.
class TestDecks
{
public:
    enum class Generation {
        Anki2,   // "collection.anki2", JSON media list
        Anki21,  // "collection.anki21" (and the older file beside it), JSON media list
        Anki21b, // "meta" (version 3), zstd "collection.anki21b" in WAL mode, zstd protobuf media list and files
    };
    struct Deck
    {
        Generation generation = Generation::Anki21b;
        QList<QStringList> notes;        // the fields of each note
        QMap<QString, QByteArray> media; // file name -> bytes
        int metaVersion = 0;             // when not 0: a "meta" entry with this version, whatever the generation
        bool withCollection = true;
        QByteArray rawCollection; // when not empty: the collection entry's bytes as they are (never compressed)
    };

    // Writes the package; false when a step failed.
    static bool write(const QString &path, const Deck &deck);
    // The bytes of an SQLite database with a notes table holding these notes.
    static QByteArray collection(const QList<QStringList> &notes, bool wal);
    // A small PNG picture of one colour.
    static QByteArray png(int width, int height, quint32 rgb);
};
