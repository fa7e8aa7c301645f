#pragma once
#include "util/Json.h"

#include <cstdint>

namespace vocaby {

// What the scheduler knows of one word: its memory (FSRS stability in days, difficulty
// from 1 to 10) and its study days (days since 1970-01-01 of the learner's local calendar,
// each starting at 4 a.m.).
struct ReviewState {
    double stability = 0;
    double difficulty = 0;
    std::int64_t firstDay = 0; // the day of its first answer
    std::int64_t lastDay = 0;  // the day of its last answer
    std::int64_t dueDay = 0;   // the day it is due again
    std::int64_t reps = 0;     // answers given
    std::int64_t lapses = 0;   // "I don't know" on a later day than the answer before

    // {"new": false, "stability", "difficulty", "reps", "lapses", "last_review", "due",
    //  "overdue": days past due on `today` (negative: not due yet)}
    Json toJson(std::int64_t today) const;
    // The same members for a word never answered: {"new": true, ... null, 0}.
    static Json newWordJson();
};

} // namespace vocaby
