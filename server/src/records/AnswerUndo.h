#pragma once
#include "records/FlashcardResult.h"
#include "records/ReviewState.h"

#include <optional>
#include <string>

namespace vocaby {

// What takes back a learner's last answer: the answer, and the word's result and memory
// state as they were before it (none: the word had none).
struct AnswerUndo
{
    std::string userId;
    std::string answerId;
    std::string wordId;
    std::string setId;
    bool passed = false;
    std::optional<FlashcardResult> resultBefore;
    std::optional<ReviewState> stateBefore;
};

} // namespace vocaby
