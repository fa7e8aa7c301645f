#pragma once

#include "app_global.h"

#include <QByteArray>

#include <optional>

// Zstandard (libzstd): the entries of the newest deck packages are
// compressed with it.
class APP_EXPORT ZstdData
{
public:
    // The bytes of one or more frames; none when they are damaged, cut
    // short, or would grow past maxBytes.
    static std::optional<QByteArray> decompress(const QByteArray &data, qint64 maxBytes);
    // Test packages are written with it.
    static QByteArray compress(const QByteArray &data);
};
