#pragma once

#include "app_global.h"
#include "models/api/ai_exam_model.h"
#include "models/parse_result.h"

#include <QObject>
#include <QString>

#include <functional>

// Exams written by the server from a set's words.
class APP_EXPORT Exams
{
public:
    using Done = std::function<void(const ParseResult<AiExamModel> &)>;

    // POST "ai/make_exam/" + setId with {"email", "type", "language"} (wire
    // texts). Yields the reply read into an AiExamModel, or the failure text:
    // the server's message for a refusal, the transport error, or why the
    // reply could not be read. done runs later, once, unless context is gone.
    static void makeExam(const QString &email, ExamLanguageType language, const QString &setId, ExamType type,
                         QObject *context, Done done);
};
