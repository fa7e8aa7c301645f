#pragma once
#include "records/Exam.h"
#include "repository/Database.h"
#include "services/Caller.h"

#include <memory>

namespace vocaby {

// Writes a new exam from the words of one of the caller's own sets and stores it.
// The questions and their answers always come from the set's own words.
class ModelAssist;
class LanguageModel;

class ExamService
{
public:
    struct Request
    {
        std::optional<std::string> email;    // must be the caller's own when given
        std::optional<std::string> type;     // "mix" when none
        std::optional<std::string> language; // "both" when none
    };
    // With a configured `model`, the questions are phrased by it in the learner's language.
    explicit ExamService(Database &db, const LanguageModel *model = nullptr);
    ~ExamService();
    // 400 "error.exam.words" when the set has fewer than four different words,
    // 400 "error.request.invalid" for an unknown type or language.
    Exam make(const Caller &caller, const std::string &setId, const Request &request);

private:
    Database &db_;
    std::unique_ptr<ModelAssist> model_;
};

} // namespace vocaby
