#pragma once

#include "app_global.h"
#include "models/ai_export_model.h"

#include <QObject>
#include <QString>

#include <functional>

// The server's AI word generation: POST "ai/export_words".
class APP_EXPORT AiExportApi
{
public:
    // The reply, or the failure text (the server's message, "error.unknown",
    // the transport error, or why the reply could not be read).
    using Done = std::function<void(const ParseResult<AiExportModel> &reply)>;

    // `from` and `to` are the languages' English names ("English", "Persian");
    // text is the learner's text (a topic or some words).
    static void exportWords(const QString &from, const QString &text, const QString &to, const QString &userId,
                            QObject *context, Done done);
};
