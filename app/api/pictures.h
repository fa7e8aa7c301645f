#pragma once

#include "app_global.h"
#include "models/parse_result.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

// Pictures the learner uploads for words (those of an imported deck).
class APP_EXPORT Pictures
{
public:
    using Done = std::function<void(const ParseResult<QString> &address)>;
    // POST "pictures" with {"data": the bytes in Base64}: the server keeps a
    // PNG, JPEG, GIF or WebP picture and gives the address it serves it at.
    static void upload(const QByteArray &picture, QObject *context, Done done);
};
