#pragma once

#include "app_global.h"

#include <QByteArray>

// Reads the fields of one Protocol Buffers message, one after the other:
// the numbered varints and length-delimited values that deck packages use
// (fixed-size fields are skipped over).
//
//     ProtobufReader reader(bytes);
//     while (reader.next()) if (reader.field() == 1) use(reader.bytes());
//     if (!reader.ok()) ... damaged
class APP_EXPORT ProtobufReader
{
public:
    explicit ProtobufReader(const QByteArray &message)
        : m_data(message)
    {}

    // Moves to the next field; false at the end or on damage (see ok()).
    bool next();
    bool ok() const { return m_ok; }
    quint32 field() const { return m_field; }
    // The value of a varint field (0 for another kind).
    quint64 varint() const { return m_varint; }
    // The value of a length-delimited field (empty for another kind).
    QByteArray bytes() const { return m_bytes; }
    // Test packages are written with these.
    static QByteArray varintField(quint32 field, quint64 value);
    static QByteArray bytesField(quint32 field, const QByteArray &value);

private:
    bool readVarint(quint64 &value);

    QByteArray m_data;
    qsizetype m_at = 0;
    bool m_ok = true;
    quint32 m_field = 0;
    quint64 m_varint = 0;
    QByteArray m_bytes;
};
