/*
 * Reads the "ai/dic" reply strictly. The helpers treat a missing or null member as absent and
 * return the fallback, but throw std::runtime_error on a present member of the wrong type. parse()
 * turns any such exception into a failure that carries its message.
 */
#include "models/ai_dic_model.h"

#include "models/json_text.h"

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

const Json *member(const Json &object, const char *name)
{
    const auto it = object.find(name);
    // A null member counts as missing, so "word": null gives the fallback.
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

QString text(const Json &object, const char *name, const QString &fallback = QString())
{
    const Json *value = member(object, name);
    if (!value)
        return fallback;
    if (!value->is_string())
        throw std::runtime_error(std::string(name) + " is not a text");
    return QString::fromStdString(value->get<std::string>());
}

bool flag(const Json &object, const char *name, bool fallback)
{
    const Json *value = member(object, name);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        throw std::runtime_error(std::string(name) + " is not a boolean");
    return value->get<bool>();
}

} // namespace

ParseResult<AiDicModel> AiDicModel::parse(const Json &reply)
{
    if (!reply.is_object())
        return ParseResult<AiDicModel>::failure(QStringLiteral("the reply is not an object"));
    try {
        AiDicModel model;
        model.success = flag(reply, "success", true);
        model.message = text(reply, "message");
        const Json *data = member(reply, "data");
        // A reply without "data" reads every field from this empty object, so all take their
        // fallbacks and "type" becomes "unknown".
        const Json empty = Json::object();
        if (data && !data->is_object())
            throw std::runtime_error("data is not an object");
        const Json &d = data ? *data : empty;
        model.word = text(d, "word");
        model.meaning = text(d, "meaning");
        model.exampleFrom = text(d, "example_from");
        model.exampleTo = text(d, "example_to");
        model.spelling = text(d, "spelling");
        model.type = text(d, "type", QStringLiteral("unknown"));
        if (const Json *synonyms = member(d, "synonyms")) {
            if (!synonyms->is_array())
                throw std::runtime_error("synonyms is not a list");
            // Synonym elements of any type are kept, converted to text by jsonText.
            for (const Json &s : *synonyms)
                model.synonyms.append(jsonText(s));
        }
        // These three are read only to check their types and the values are dropped, so {"data":
        // {"rtl": "yes"}} fails with "rtl is not a boolean".
        text(d, "from", QStringLiteral("English"));
        text(d, "to", QStringLiteral("Persian"));
        flag(d, "rtl", false);
        return ParseResult<AiDicModel>::success(std::move(model));
    } catch (const std::exception &error) {
        return ParseResult<AiDicModel>::failure(QString::fromUtf8(error.what()));
    }
}
