#pragma once
#include <cstdint>
#include "util/Json.h"
#include <string>
#include <vector>

namespace vocaby {

struct WordSet
{
    std::string id;
    std::string userId;
    std::string ownerEmail;
    std::string title;
    std::string description;
    std::string from = "en";
    std::string to = "fa";
    bool isPublic = false;
    std::int64_t wordsCount = 0;
    std::int64_t passedCount = 0;
    std::vector<std::string> folders;

    // Whole percent of known words, rounded down so 100 means every word is known.
    std::int64_t percentage() const;
    // The owner sees everything; another user sees a public set without the
    // owner's address, progress or folders.
    Json toJson(const std::string &viewerId) const;
};

} // namespace vocaby
