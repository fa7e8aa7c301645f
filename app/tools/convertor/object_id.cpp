/*
 * Keeps the 12 bytes it is given and derives the creation time and the lower-case hexadecimal text
 * from them.
 */
#include "tools/convertor/object_id.h"

ObjectId::ObjectId(const std::array<uint8_t, 12> &bytes)
    : m_bytes(bytes)
{}

qint64 ObjectId::timestamp() const
{
    // Big-endian: the bytes 00 00 01 00 give 256.
    return (qint64(m_bytes[0]) << 24) | (qint64(m_bytes[1]) << 16) | (qint64(m_bytes[2]) << 8) | qint64(m_bytes[3]);
}

QString ObjectId::hex() const
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(m_bytes.data()), int(m_bytes.size())).toHex());
}
