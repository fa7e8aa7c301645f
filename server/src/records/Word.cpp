#include "records/Word.h"



namespace vocaby {

Json Word::toJson() const {
    Json j = Json::object();
    j["_id"] = id;
    j["from"] = from;
    j["to"] = to;
    j["set_id"] = setId;
    j["word"] = word;
    j["meaning"] = meaning;
    j["image"] = image;
    return j;
}

} // namespace vocaby
