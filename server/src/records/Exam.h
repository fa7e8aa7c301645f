#pragma once
#include "util/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vocaby {

// Which kind of questions an exam asks. Wire texts: "mix", "true_false", "multiple_choice".
enum class ExamKind { Mix, TrueFalse, MultipleChoice };
// Which side of the words the questions ask about. Wire texts: "both", "word", "meaning".
enum class ExamSide { Both, Word, Meaning };

std::string toWire(ExamKind kind);
std::string toWire(ExamSide side);
// Trims and lower-cases first; none for any other text.
std::optional<ExamKind> examKindFromWire(const std::string &text);
std::optional<ExamSide> examSideFromWire(const std::string &text);

struct ExamQuestion
{
    std::string question;
    std::string answer;
    std::vector<std::string> options;
    ExamKind type = ExamKind::MultipleChoice;
    // The set's texts the question names, kept by any rephrasing; not stored or sent.
    std::vector<std::string> quoted;

    Json toJson() const;
    static ExamQuestion fromJson(const Json &j);
};

// An exam written for one learner from one set's words.
struct Exam
{
    std::string id;
    std::string userId;
    std::string email;
    std::string setId;
    ExamKind type = ExamKind::Mix;
    ExamSide language = ExamSide::Both;
    std::vector<ExamQuestion> questions;
    std::int64_t createdAtMillis = 0;

    // "created_at" is UTC in ISO 8601 with milliseconds ("2026-12-15T10:07:47.123Z").
    Json toJson() const;
    Json questionsJson() const;
};

} // namespace vocaby
