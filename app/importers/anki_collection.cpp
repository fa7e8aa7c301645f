#include "importers/anki_collection.h"

#include <sqlite3.h>

#include <cstring>

#include <memory>

std::optional<QList<QStringList>> AnkiCollection::notes(const QByteArray &database)
{
    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return std::nullopt;
    }
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
    // SQLite keeps its own copy. A database saved in WAL mode is read as a
    // rollback-journal one (bytes 18 and 19 of the header), which is what
    // it is once its log was checkpointed into the file.
    const auto size = sqlite3_int64(database.size());
    auto *copy = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(size > 0 ? size : 1)));
    if (!copy)
        return std::nullopt;
    memcpy(copy, database.constData(), size_t(size));
    if (size > 19 && copy[18] == 2 && copy[19] == 2)
        copy[18] = copy[19] = 1;
    if (sqlite3_deserialize(db.get(), "main", copy, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY)
        != SQLITE_OK)
        return std::nullopt;
    sqlite3_stmt *rawStatement = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT flds FROM notes ORDER BY id", -1, &rawStatement, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(rawStatement, sqlite3_finalize);
    QList<QStringList> notes;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), 0));
        const int bytes = sqlite3_column_bytes(statement.get(), 0);
        notes.append(QString::fromUtf8(text, bytes).split(QChar(0x1F)));
    }
    if (step != SQLITE_DONE)
        return std::nullopt;
    return notes;
}
