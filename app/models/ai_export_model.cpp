/*
 * Parses the export reply into pairs of word and meaning. A member of the wrong type throws, and
 * fromJson() turns the exception text into a failure.
 */
#include "models/ai_export_model.h"

#include "models/json_fields.h"
#include "models/json_text.h"

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

QString pairText(const Json &element, const char *name)
{
    const auto it = element.find(name);
    // An absent pair member becomes the text "null"; a present one of any type is turned into text
    // by jsonText.
    return it == element.end() ? QStringLiteral("null") : jsonText(*it);
}

bool flag(const Json &object, const char *name, bool fallback)
{
    const auto it = object.find(name);
    // Missing or null takes the fallback; only a present non-boolean throws.
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_boolean())
        throw std::runtime_error(std::string("member \"") + name + "\" is not a boolean");
    return it->get<bool>();
}

} // namespace

ParseResult<AiExportModel> AiExportModel::fromJson(const Json &reply)
{
    if (!reply.is_object())
        return ParseResult<AiExportModel>::failure(QStringLiteral("the reply is not an object"));
    try {
        AiExportModel model;
        model.message = JsonFields::text(reply, "message");
        model.success = flag(reply, "success", true);
        const Json data = JsonFields::object(reply, "data");
        for (const Json &element : JsonFields::array(data, "words")) {
            // A single element that is not an object fails the whole reply.
            if (!element.is_object())
                throw std::runtime_error("an element of \"words\" is not an object");
            model.words.append({pairText(element, "word"), pairText(element, "meaning")});
        }
        // These two are read only to check them, and their values are dropped.
        JsonFields::text(data, "from");
        JsonFields::text(data, "to");
        return ParseResult<AiExportModel>::success(std::move(model));
    } catch (const std::exception &error) {
        return ParseResult<AiExportModel>::failure(QString::fromUtf8(error.what()));
    }
}
