/*
 * Builds SetModel values in two ways. create makes one on the client, with an empty id and default
 * counters; fromJson reads a server object and turns the first bad member into a failed
 * ParseResult carrying the exception's text. createdAt takes the creation time from the id through
 * oID, and shortDescription derives the one-line text from description.
 */
#include "models/set_model.h"

#include "core/languages.h"
#include "helpers/string_helper.h"
#include "models/json_fields.h"
#include "tools/convertor/convert_strings.h"

SetModel SetModel::create(const QString &title, const QString &description, const QString &email,
                          const LanguageModel &from, const LanguageModel &to)
{
    SetModel set;
    set.title = title;
    set.description = description;
    set.email = email;
    set.from = from;
    set.to = to;
    return set;
}

ParseResult<SetModel> SetModel::fromJson(const nlohmann::ordered_json &json)
{
    using namespace JsonFields;
    try {
        SetModel set;
        set.id = requiredText(json, "_id");
        set.title = requiredText(json, "title");
        set.description = requiredText(json, "description");
        set.email = requiredText(json, "email");
        // optionalText supplies "en" only when the member is absent; findFromCode gets the same
        // code as its fallback, so an absent code and an unknown code both end up on "en".
        set.from =
            LanguageCore::findFromCode(optionalText(json, "from").value_or(QStringLiteral("en")), QStringLiteral("en"));
        set.to =
            LanguageCore::findFromCode(optionalText(json, "to").value_or(QStringLiteral("fa")), QStringLiteral("fa"));
        set.isPublic = boolean(json, "is_public", false);
        // The three counters must be JSON integers and are each narrowed to int.
        set.flashcardPercentage = static_cast<int>(requiredInteger(json, "flashcard_percentage"));
        set.flashcardPassedCount = static_cast<int>(requiredInteger(json, "flashcard_passed_count"));
        set.wordsCount = static_cast<int>(requiredInteger(json, "words_count"));
        set.folders = looseTextList(json, "folders");
        return ParseResult<SetModel>::success(std::move(set));
    } catch (const std::exception &error) {
        // Unlike the other models, this message has no model prefix; it is the exception's text
        // alone.
        return ParseResult<SetModel>::failure(QString::fromUtf8(error.what()));
    }
}

std::optional<qint64> SetModel::createdAt() const
{
    // An empty id, which marks an unstored set, has no timestamp to read, so createdAt returns
    // none.
    const auto objectId = oID(id);
    if (!objectId)
        return std::nullopt;
    return objectId->timestamp();
}

QString SetModel::shortDescription() const
{
    // White space is collapsed before the cut, so the length limit counts visible text and not
    // runs of spaces or line breaks.
    return StringHelper::sub(StringHelper::trimfull(description));
}
