#include "models/dic_phonetics_model.h"

#include "models/json_fields.h"

ParseResult<DicPhoneticsModel> DicPhoneticsModel::fromJson(const nlohmann::ordered_json &json)
{
    if (!json.is_object())
        return ParseResult<DicPhoneticsModel>::failure(QStringLiteral("a phonetic is not an object"));
    DicPhoneticsModel model;
    std::optional<QString> audio = JsonFields::looseText(json, "audio");
    std::optional<QString> text = JsonFields::looseText(json, "text");
    if (!audio || !text)
        return ParseResult<DicPhoneticsModel>::failure(QStringLiteral("a phonetic's audio or text is not a text"));
    model.audio = *audio;
    model.text = *text;
    return ParseResult<DicPhoneticsModel>::success(model);
}
