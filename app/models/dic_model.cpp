#include "models/dic_model.h"

#include <QVariant>

ParseResult<DicModel> DicModel::fromJson(const nlohmann::ordered_json &json)
{
    if (!json.is_object())
        return ParseResult<DicModel>::failure(QStringLiteral("an entry is not an object"));
    const auto word = json.find("word");
    if (word == json.end() || !word->is_string())
        return ParseResult<DicModel>::failure(QStringLiteral("an entry has no word"));
    DicModel model;
    model.word = QString::fromStdString(word->get<std::string>());
    const auto meanings = json.find("meanings");
    if (meanings != json.end() && meanings->is_array())
        for (const auto &meaning : *meanings)
            model.meanings.append(DicMainingModel::fromJson(meaning));
    const auto phonetics = json.find("phonetics");
    if (phonetics != json.end() && phonetics->is_array())
        for (const auto &phonetic : *phonetics) {
            ParseResult<DicPhoneticsModel> one = DicPhoneticsModel::fromJson(phonetic);
            if (!one.ok())
                return ParseResult<DicModel>::failure(one.error());
            model.phonetics.append(one.value());
        }
    return ParseResult<DicModel>::success(std::move(model));
}

QVariantList DicModel::meaningList() const
{
    QVariantList list;
    for (const DicMainingModel &meaning : meanings)
        list.append(QVariant::fromValue(meaning));
    return list;
}

QVariantList DicModel::phoneticList() const
{
    QVariantList list;
    for (const DicPhoneticsModel &phonetic : phonetics)
        list.append(QVariant::fromValue(phonetic));
    return list;
}
