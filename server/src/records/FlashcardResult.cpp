/*
 * Writes a learner's last answer for a word as JSON, without userId or updatedAt.
 */
#include "records/FlashcardResult.h"

namespace vocaby {

Json FlashcardResult::toJson() const
{
    Json j = Json::object();
    j["_id"] = id;
    j["set_id"] = setId;
    j["word_id"] = wordId;
    j["passed"] = passed;
    return j;
}

} // namespace vocaby
