#include "models/folder_model.h"

#include "models/json_fields.h"

ParseResult<FolderModel> FolderModel::fromJson(const nlohmann::ordered_json &json)
{
    using namespace JsonFields;
    try {
        FolderModel folder;
        folder.id = requiredText(json, "_id");
        folder.title = requiredText(json, "title");
        folder.image = requiredText(json, "image");
        requiredText(json, "description");
        requiredText(json, "email");
        folder.sets = looseTextList(json, "sets");
        const auto models = json.find("set_models");
        if (models != json.end() && models->is_array()) {
            auto parsed = parseList<SetModel>(*models, &SetModel::fromJson);
            if (!parsed.ok())
                return ParseResult<FolderModel>::failure(QStringLiteral("\"set_models\" ") + parsed.error());
            folder.setModels = std::move(parsed.value());
        }
        return ParseResult<FolderModel>::success(std::move(folder));
    } catch (const std::exception &error) {
        return ParseResult<FolderModel>::failure(QString::fromUtf8(error.what()));
    }
}

QVariantList FolderModel::setModelList() const
{
    QVariantList list;
    for (const SetModel &set : setModels)
        list.append(QVariant::fromValue(set));
    return list;
}
