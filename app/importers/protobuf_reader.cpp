/*
 * Walks a Protocol Buffers message field by field, keeping a read position into the held bytes,
 * and writes single fields back for tests. next() reads a key varint, splits it into a field
 * number and a wire type, then reads or skips the value. Once any step fails, m_ok stays false and
 * every later next() returns false.
 */
#include "importers/protobuf_reader.h"

namespace {

// Base-128 encoding, low seven bits first, with the high bit set while more bytes follow: 300
// gives 0xAC 0x02, and 0 gives one zero byte because the loop body runs once.
QByteArray varintBytes(quint64 value)
{
    QByteArray out;
    do {
        char byte = char(value & 0x7F);
        value >>= 7;
        if (value)
            byte = char(byte | 0x80);
        out.append(byte);
    } while (value);
    return out;
}

} // namespace

bool ProtobufReader::readVarint(quint64 &value)
{
    value = 0;
    // Reads at most ten bytes; false when the data ends mid-varint or the tenth byte still asks
    // for more.
    for (int shift = 0; shift < 64; shift += 7) {
        if (m_at >= m_data.size())
            return false;
        const quint8 byte = quint8(m_data.at(m_at++));
        value |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

bool ProtobufReader::next()
{
    m_varint = 0;
    // Cleared first so the kind of value not read this time stays 0 or empty.
    m_bytes.clear();
    if (!m_ok || m_at >= m_data.size())
        return false;
    quint64 key = 0;
    // Field number 0 and numbers above 2^29-1 count as damage.
    if (!readVarint(key) || (key >> 3) == 0 || (key >> 3) > 0x1FFFFFFF) {
        m_ok = false;
        return false;
    }
    m_field = quint32(key >> 3);
    quint64 length = 0;
    switch (key & 7) {
    case 0:
        m_ok = readVarint(m_varint);
        break;
    case 1:
    case 5:
        length = (key & 7) == 1 ? 8 : 4;
        m_ok = quint64(m_data.size() - m_at) >= length;
        m_at += qsizetype(length);
        break;
    case 2:
        m_ok = readVarint(length) && quint64(m_data.size() - m_at) >= length;
        if (m_ok) {
            m_bytes = m_data.mid(m_at, qsizetype(length));
            m_at += qsizetype(length);
        }
        break;
    default:
        m_ok = false; // groups are not used by any message read here
    }
    return m_ok;
}

QByteArray ProtobufReader::varintField(quint32 field, quint64 value)
{
    return varintBytes(quint64(field) << 3) + varintBytes(value);
}

QByteArray ProtobufReader::bytesField(quint32 field, const QByteArray &value)
{
    return varintBytes((quint64(field) << 3) | 2) + varintBytes(quint64(value.size())) + value;
}
