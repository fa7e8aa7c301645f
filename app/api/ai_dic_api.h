#pragma once

#include "app_global.h"
#include "models/ai_dic_model.h"

#include <QObject>
#include <QString>

#include <functional>

// The server's AI dictionary: POST "ai/dic".
class APP_EXPORT AiDicApi
{
public:
    // The reply, or the failure text (the server's message, "error.unknown",
    // the transport error, or why the reply could not be read).
    using Done = std::function<void(const ParseResult<AiDicModel> &reply)>;

    // `from` and `to` are the languages' English names ("English", "Persian").
    static void dic(const QString &email, const QString &from, const QString &to, const QString &word, QObject *context,
                    Done done);
};
