#include "models/flashcard_model.h"

#include "models/json_fields.h"

ParseResult<FlashcardModel> FlashcardModel::fromJson(const nlohmann::ordered_json &record)
{
    try {
        FlashcardModel model;
        model.id = JsonFields::requiredText(record, "_id");
        model.setId = JsonFields::requiredText(record, "set_id");
        model.wordId = JsonFields::requiredText(record, "word_id");
        model.passed = JsonFields::requiredBool(record, "passed");
        return ParseResult<FlashcardModel>::success(model);
    } catch (const std::exception &error) {
        return ParseResult<FlashcardModel>::failure(QStringLiteral("flashcard result: ")
                                                    + QString::fromUtf8(error.what()));
    }
}

ParseResult<QList<FlashcardModel>> FlashcardModel::listFromJson(const nlohmann::ordered_json &records)
{
    if (!records.is_array())
        return ParseResult<QList<FlashcardModel>>::failure(QStringLiteral("flashcard results are not an array"));
    QList<FlashcardModel> list;
    for (const auto &record : records) {
        ParseResult<FlashcardModel> one = FlashcardModel::fromJson(record);
        if (!one.ok())
            return ParseResult<QList<FlashcardModel>>::failure(one.error());
        list.append(one.value());
    }
    return ParseResult<QList<FlashcardModel>>::success(list);
}
