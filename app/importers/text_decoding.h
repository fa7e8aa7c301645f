#pragma once

#include "app_global.h"

#include <QByteArray>
#include <QString>

// The text of a file as a spreadsheet or a text editor saved it: UTF-8 with
// or without a byte order mark, UTF-16 little- or big-endian with one. Bytes
// that are not UTF-8 and carry no mark are read as Windows-1252, the
// encoding older spreadsheet programs save "CSV" in.
class APP_EXPORT TextDecoding
{
public:
    static QString decode(const QByteArray &bytes);
};
