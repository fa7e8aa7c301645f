/*
 * Builds WordModel values: blank for a word still to be filled in, fromJson for one server object,
 * listFromJson for an array through parseList, and createdAt for the time stored in the id.
 */
#include "models/word_model.h"

#include "models/json_fields.h"
#include "tools/convertor/convert_strings.h"

WordModel WordModel::blank(const QString &from, const QString &to, const QString &setId)
{
    WordModel word;
    word.from = from;
    word.to = to;
    word.setId = setId;
    return word;
}

ParseResult<WordModel> WordModel::fromJson(const nlohmann::ordered_json &json)
{
    using namespace JsonFields;
    try {
        WordModel word;
        // All seven members are required texts; `passed` is never read from the reply and stays
        // false.
        word.id = requiredText(json, "_id");
        word.from = requiredText(json, "from");
        word.to = requiredText(json, "to");
        word.setId = requiredText(json, "set_id");
        word.word = requiredText(json, "word");
        word.meaning = requiredText(json, "meaning");
        word.image = requiredText(json, "image");
        return ParseResult<WordModel>::success(std::move(word));
    } catch (const std::exception &error) {
        return ParseResult<WordModel>::failure(QStringLiteral("word: ") + QString::fromUtf8(error.what()));
    }
}

ParseResult<QList<WordModel>> WordModel::listFromJson(const nlohmann::ordered_json &list)
{
    return parseList<WordModel>(list, &WordModel::fromJson);
}

std::optional<qint64> WordModel::createdAt() const
{
    // A blank word has an empty id and therefore no creation time.
    const auto objectId = oID(id);
    if (!objectId)
        return std::nullopt;
    return objectId->timestamp();
}
