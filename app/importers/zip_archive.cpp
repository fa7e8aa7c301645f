/*
 * Wraps a libzip handle opened read-only. When opening fails the handle stays null, and every
 * query then answers false or none. The destructor discards the handle, so nothing is written
 * back.
 */
#include "importers/zip_archive.h"

#include <QFile>

#include <zip.h>

ZipArchive::ZipArchive(const QString &path)
{
    int error = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipArchive::contains(const QString &name) const
{
    return m_zip && zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0;
}

std::optional<QByteArray> ZipArchive::read(const QString &name, qint64 maxBytes) const
{
    if (!m_zip)
        return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    const QByteArray utf8 = name.toUtf8();
    // The size is checked against maxBytes before any buffer is allocated.
    if (zip_stat(m_zip, utf8.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || stat.size > quint64(maxBytes))
        return std::nullopt;
    zip_file_t *file = zip_fopen(m_zip, utf8.constData(), 0);
    if (!file)
        return std::nullopt;
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    qint64 got = 0;
    // zip_fread may return fewer bytes than asked, so it loops; a short total returns none.
    while (got < bytes.size()) {
        const zip_int64_t n = zip_fread(file, bytes.data() + got, zip_uint64_t(bytes.size() - got));
        if (n <= 0)
            break;
        got += n;
    }
    zip_fclose(file);
    if (got != bytes.size())
        return std::nullopt;
    return bytes;
}
