#pragma once

#include "app_global.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

// The notes of an Anki collection database (SQLite), read from its bytes in
// memory: each note's fields, in the order the notes were made. Fields are
// kept in notes.flds separated by the unit separator U+001F in every
// version of the collection's schema.
class APP_EXPORT AnkiCollection
{
public:
    // None when the bytes are not an SQLite database with a notes table.
    static std::optional<QList<QStringList>> notes(const QByteArray &database);
};
