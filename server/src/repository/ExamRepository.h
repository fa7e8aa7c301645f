#pragma once
#include "records/Exam.h"
#include "repository/Database.h"

namespace vocaby {

// Written exams; the questions are kept as one JSON text.
class ExamRepository
{
public:
    explicit ExamRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    void insert(const Exam &exam);
    std::optional<Exam> find(const std::string &id);

private:
    DbTransaction &tx_;
};

} // namespace vocaby
