#pragma once
#include "util/Json.h"
#include <string>

namespace vocaby {

struct Word {
    std::string id;
    std::string setId;
    std::string userId;
    std::string word;
    std::string meaning;
    std::string from;
    std::string to;
    std::string image;

    Json toJson() const;
};

} // namespace vocaby
