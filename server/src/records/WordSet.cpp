/*
 * Computes a set's known-word percentage and writes the set as a reply object, hiding the owner's
 * email, progress and folders from other viewers.
 */
#include "records/WordSet.h"

#include <algorithm>

namespace vocaby {

std::int64_t WordSet::percentage() const
{
    if (wordsCount <= 0)
        return 0;
    // Example: 7 passed of 9 words gives 700 / 9 = 77; the clamp keeps values over 100 or below 0
    // inside that range.
    return std::clamp<std::int64_t>(passedCount * 100 / wordsCount, 0, 100);
}

Json WordSet::toJson(const std::string &viewerId) const
{
    bool owner = viewerId == userId;
    Json j = Json::object();
    j["_id"] = id;
    j["title"] = title;
    j["description"] = description;
    j["email"] = owner ? ownerEmail : std::string();
    j["from"] = from;
    j["to"] = to;
    j["is_public"] = isPublic;
    j["flashcard_percentage"] = owner ? percentage() : 0;
    j["flashcard_passed_count"] = owner ? passedCount : 0;
    j["words_count"] = wordsCount;
    j["folders"] = owner ? folders : std::vector<std::string>{};
    return j;
}

} // namespace vocaby
