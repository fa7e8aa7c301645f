#pragma once
#include "records/Exam.h"
#include "repository/Database.h"
#include "services/Caller.h"

namespace vocaby {

// Writes a new exam from the words of one of the caller's own sets and stores it.
class ExamService {
public:
    struct Request {
        std::optional<std::string> email;    // must be the caller's own when given
        std::optional<std::string> type;     // "mix" when none
        std::optional<std::string> language; // "both" when none
    };
    explicit ExamService(Database &db) : db_(db) {}
    // 400 "error.exam.words" when the set has fewer than four different words,
    // 400 "error.request.invalid" for an unknown type or language.
    Exam make(const Caller &caller, const std::string &setId, const Request &request);

private:
    Database &db_;
};

} // namespace vocaby
