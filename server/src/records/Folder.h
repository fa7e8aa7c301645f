/*
 * A folder of word sets, holding the sets' ids and, for replies, the sets themselves.
 */
#pragma once
#include "records/WordSet.h"

namespace vocaby {

struct Folder
{
    std::string id;
    std::string userId;
    std::string ownerEmail;
    std::string title;
    std::string description;
    std::string image;
    std::vector<std::string> setIds;
    std::vector<WordSet> setModels;

    Json toJson() const;
};

} // namespace vocaby
