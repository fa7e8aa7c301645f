#pragma once

#include "app_global.h"

#include <QByteArray>

#include <optional>

// A picture made ready for the server, which keeps PNG, JPEG, GIF and WebP
// of at most 700 KiB: one of those that is small enough goes as it is;
// another, or a larger one, is scaled to fit 800 × 800 pixels and written
// as JPEG (PNG when it has transparency). None when the bytes are no
// picture Qt can read.
class APP_EXPORT UploadPicture
{
public:
    static constexpr qsizetype maxBytes = 700 * 1024;
    static constexpr int maxSide = 800;

    static std::optional<QByteArray> prepared(const QByteArray &picture);
};
