#pragma once

#include "app_global.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct zip;

// A zip file opened for reading (libzip): its entries by name.
//
//     ZipArchive zip(path);
//     if (zip.isOpen() && zip.contains("media")) auto bytes = zip.read("media", 1 << 20);
class APP_EXPORT ZipArchive
{
public:
    explicit ZipArchive(const QString &path);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Whether the file is a zip archive that could be opened.
    bool isOpen() const { return m_zip != nullptr; }
    bool contains(const QString &name) const;
    // The uncompressed bytes of an entry; none when it is missing, damaged,
    // or larger than maxBytes.
    std::optional<QByteArray> read(const QString &name, qint64 maxBytes) const;

private:
    zip *m_zip = nullptr;
};
