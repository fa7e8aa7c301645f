#pragma once

#include "app_global.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// A MongoDB ObjectId: 12 bytes, the first 4 the creation time in seconds
// since 1970, big-endian.
class APP_EXPORT ObjectId
{
public:
    explicit ObjectId(const std::array<uint8_t, 12> &bytes);

    // Creation time in seconds since 1970.
    qint64 timestamp() const;
    // 24 lower-case hexadecimal digits.
    QString hex() const;
    const std::array<uint8_t, 12> &bytes() const { return m_bytes; }

    bool operator==(const ObjectId &other) const = default;

private:
    std::array<uint8_t, 12> m_bytes;
};
