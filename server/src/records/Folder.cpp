/*
 * Writes a folder as JSON with both its set ids and the full sets, each set rendered for the
 * folder's userId, which itself is not written.
 */
#include "records/Folder.h"

namespace vocaby {

Json Folder::toJson() const
{
    Json j = Json::object();
    j["_id"] = id;
    j["title"] = title;
    j["description"] = description;
    j["email"] = ownerEmail;
    j["image"] = image;
    j["sets"] = setIds;
    Json models = Json::array();
    for (const WordSet &set : setModels)
        models.push_back(set.toJson(userId));
    j["set_models"] = std::move(models);
    return j;
}

} // namespace vocaby
