#pragma once
#include "util/Json.h"
#include <cstdint>
#include <string>

namespace vocaby {

// The last answer a learner gave for one word.
struct FlashcardResult
{
    std::string id;
    std::string userId;
    std::string setId;
    std::string wordId;
    bool passed = false;
    std::int64_t updatedAt = 0; // seconds; not sent

    Json toJson() const;
};

} // namespace vocaby
