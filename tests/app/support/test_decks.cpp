#include "test_decks.h"

#include "importers/protobuf_reader.h"
#include "importers/zstd_data.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <zip.h>

#include <memory>

QByteArray TestDecks::collection(const QList<QStringList> &notes, bool wal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("collection.db");
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return {};
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closer(db, sqlite3_close);
    const char *schema = "CREATE TABLE col (id integer primary key, crt integer, mod integer, ver integer);"
                         "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null,"
                         " mod integer not null, usn integer not null, tags text not null, flds text not null,"
                         " sfld integer not null, csum integer not null, flags integer not null, data text not null);";
    if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return {};
    if (wal && sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return {};
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO notes VALUES (?, 'g', 1, 0, -1, ' tag ', ?, '', 0, 0, '')", -1, &insert,
                       nullptr);
    // Ids out of insertion order: the reader takes the notes by id.
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const QByteArray fields = notes.at(i).join(QChar(0x1F)).toUtf8();
        sqlite3_bind_int64(insert, 1, 1700000000000LL + i);
        sqlite3_bind_text(insert, 2, fields.constData(), int(fields.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE)
            return {};
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (wal)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    closer.reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool TestDecks::write(const QString &path, const Deck &deck)
{
    const bool latest = deck.generation == Generation::Anki21b;
    QList<std::pair<QString, QByteArray>> entries;
    if (deck.withCollection) {
        const QByteArray database = deck.rawCollection.isEmpty() ? collection(deck.notes, latest) : deck.rawCollection;
        if (database.isEmpty())
            return false;
        switch (deck.generation) {
        case Generation::Anki2:
            entries.append({"collection.anki2", database});
            break;
        case Generation::Anki21:
            entries.append({"collection.anki2", collection({{"Please update to the latest Anki version"}}, false)});
            entries.append({"collection.anki21", database});
            break;
        case Generation::Anki21b:
            entries.append({"collection.anki2", collection({{"Please update to the latest Anki version"}}, false)});
            entries.append(
                {"collection.anki21b", deck.rawCollection.isEmpty() ? ZstdData::compress(database) : database});
            break;
        }
    }
    const int version = deck.metaVersion ? deck.metaVersion : latest ? 3 : 0;
    if (version)
        entries.append({"meta", ProtobufReader::varintField(1, quint64(version))});
    QJsonObject legacyList;
    QByteArray latestList;
    int index = 0;
    for (auto it = deck.media.cbegin(); it != deck.media.cend(); ++it, ++index) {
        legacyList.insert(QString::number(index), it.key());
        const QByteArray entry = ProtobufReader::bytesField(1, it.key().toUtf8())
            + ProtobufReader::varintField(2, quint64(it.value().size()))
            + ProtobufReader::bytesField(3, QByteArray(20, '\x01'));
        latestList += ProtobufReader::bytesField(1, entry);
        entries.append({QString::number(index), latest ? ZstdData::compress(it.value()) : it.value()});
    }
    entries.append({"media", latest ? ZstdData::compress(latestList) : QJsonDocument(legacyList).toJson()});

    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto &[name, bytes] : entries) {
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0; // the buffers of entries live until here
}

QByteArray TestDecks::png(int width, int height, quint32 rgb)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(rgb);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
