#include "repository/ExamRepository.h"

namespace vocaby {

void ExamRepository::insert(const Exam &e)
{
    tx_.execute("INSERT INTO exams (id, user_id, email, set_id, type, language, questions, created_at) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {e.id, e.userId, e.email, e.setId, toWire(e.type), toWire(e.language), e.questionsJson().dump(),
                 e.createdAtMillis});
}

std::optional<Exam> ExamRepository::find(const std::string &id)
{
    auto row = tx_.queryOne("SELECT id, user_id, email, set_id, type, language, questions, created_at "
                            "FROM exams WHERE id = ?",
                            {id});
    if (!row)
        return std::nullopt;
    Exam e;
    e.id = row->text(0);
    e.userId = row->text(1);
    e.email = row->text(2);
    e.setId = row->text(3);
    e.type = examKindFromWire(row->text(4)).value_or(ExamKind::Mix);
    e.language = examSideFromWire(row->text(5)).value_or(ExamSide::Both);
    for (const Json &q : Json::parse(row->text(6)))
        e.questions.push_back(ExamQuestion::fromJson(q));
    e.createdAtMillis = row->integer(7);
    return e;
}

} // namespace vocaby
