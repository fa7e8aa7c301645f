#include "models/dic_maining_model.h"

#include "models/json_fields.h"
#include "models/json_text.h"

DicMainingModel DicMainingModel::fromJson(const nlohmann::ordered_json &json)
{
    DicMainingModel model;
    if (!json.is_object())
        return model;
    model.partOfSpeech = JsonFields::looseText(json, "partOfSpeech").value_or(QString());
    const auto definitions = json.find("definitions");
    if (definitions != json.end() && definitions->is_array()) {
        for (const auto &element : *definitions) {
            QString definition;
            if (element.is_object()) {
                const auto it = element.find("definition");
                if (it != element.end() && !it->is_null())
                    definition = it->is_string() ? QString::fromStdString(it->get<std::string>()) : jsonText(*it);
            }
            model.definitions.append(definition);
        }
    }
    model.synonyms = JsonFields::looseTextList(json, "synonyms", QString());
    model.antonyms = JsonFields::looseTextList(json, "antonyms", QString());
    return model;
}
