#pragma once

#include "app_global.h"
#include "models/parse_result.h"
#include "models/word_pair.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// The reply of the AI word generation ("ai/export_words"): word pairs for a
// topic or a list of words.
class APP_EXPORT AiExportModel
{
public:
    QString message;
    bool success = true;
    QList<WordPair> words;

    // "message" (text, default ""), "success" (boolean, default true) and
    // "data" ({} when missing): "words" is a list of objects whose "word"
    // and "meaning" are taken in their text form (a number as its decimal
    // text, a missing member as "null"); "from" and "to" must be texts when
    // present. A member of another type fails the reply.
    static ParseResult<AiExportModel> fromJson(const nlohmann::ordered_json &reply);
};
