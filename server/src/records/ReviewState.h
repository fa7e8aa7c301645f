#pragma once
#include "util/Json.h"

#include <cstdint>

namespace vocaby {

class JsonWriter;
struct WordView;

// What the scheduler knows of one word: its memory (FSRS stability in days, difficulty
// from 1 to 10) and its study days (days since 1970-01-01 of the learner's local calendar,
// each starting at 4 a.m.).
struct ReviewState
{
    double stability = 0;
    double difficulty = 0;
    std::int64_t firstDay = 0; // the day of its first answer
    std::int64_t lastDay = 0;  // the day of its last answer
    std::int64_t dueDay = 0;   // the day it is due again
    std::int64_t reps = 0;     // answers given
    std::int64_t lapses = 0;   // "I don't know" on a later day than the answer before

    // {"new": false, "stability", "difficulty", "reps", "lapses", "last_review", "due",
    //  "overdue": days past due on `today` (negative: not due yet)}; for a word never
    //  answered (`state` none) {"new": true, ... null, 0}.
    static void write(JsonWriter &out, const ReviewState *state, std::int64_t today);
    static Json toJson(const ReviewState *state, std::int64_t today);
    // A word's state in a learner's export: {"word_id", "set_id", "stability", "difficulty",
    //  "reps", "lapses", "first_review", "last_review", "due"} (study days as YYYY-MM-DD).
    static Json exportRecord(const std::string &wordId, const std::string &setId, const ReviewState &state);
    // An item of a review list: the word's members and "review" with its state.
    static void writeWord(JsonWriter &out, const WordView &word, const ReviewState *state, std::int64_t today);
};

} // namespace vocaby
