#pragma once

#include "app_global.h"
#include "models/parse_result.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// One recorded flashcard result as the server returns it: the learner's last
// answer for a word of a set. Every member is required with its JSON type.
class APP_EXPORT FlashcardModel
{
public:
    QString id;     // "_id"
    QString setId;  // "set_id"
    QString wordId; // "word_id"
    bool passed = false;

    static ParseResult<FlashcardModel> fromJson(const nlohmann::ordered_json &record);
    // A reply's "data" array; one broken record fails the whole list.
    static ParseResult<QList<FlashcardModel>> listFromJson(const nlohmann::ordered_json &records);
};
