/*
 * Keeps, for each learner, one row holding their last answer and what that answer replaced: the
 * earlier flashcard result and the earlier review state, each of which may be absent. save
 * overwrites that row, take reads and deletes it in one step, and clear drops it. Stability and
 * difficulty go through ReviewRepository::numberText and parseNumber, so the text they are stored
 * as reads back to the same numbers.
 */
#include "repository/AnswerUndoRepository.h"

#include "repository/ReviewRepository.h"

namespace vocaby {

void AnswerUndoRepository::save(const AnswerUndo &u)
{
    const auto &r = u.resultBefore;
    const auto &s = u.stateBefore;
    // Binds NULL when the group is absent, so an absent result or state leaves all of its columns
    // NULL rather than zeros that could be read as a real value.
    auto number = [](bool present, std::int64_t value) { return present ? SqlParam(value) : SqlParam(nullptr); };
    auto text = [](bool present, const std::string &value) { return present ? SqlParam(value) : SqlParam(nullptr); };
    // ON CONFLICT on user_id replaces the learner's previous row, so only the most recent answer
    // can ever be taken back.
    tx_.execute("INSERT INTO answer_undo (user_id, answer_id, word_id, set_id, passed, result_id, result_set_id, "
                "result_passed, result_updated_at, stability, difficulty, first_day, last_day, due_day, reps, lapses) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (user_id) DO UPDATE SET "
                "answer_id = excluded.answer_id, word_id = excluded.word_id, set_id = excluded.set_id, "
                "passed = excluded.passed, result_id = excluded.result_id, result_set_id = excluded.result_set_id, "
                "result_passed = excluded.result_passed, result_updated_at = excluded.result_updated_at, "
                "stability = excluded.stability, difficulty = excluded.difficulty, first_day = excluded.first_day, "
                "last_day = excluded.last_day, due_day = excluded.due_day, reps = excluded.reps, "
                "lapses = excluded.lapses",
                {u.userId, u.answerId, u.wordId, u.setId, u.passed, text(r.has_value(), r ? r->id : ""),
                 text(r.has_value(), r ? r->setId : ""), number(r.has_value(), r && r->passed),
                 number(r.has_value(), r ? r->updatedAt : 0),
                 text(s.has_value(), s ? ReviewRepository::numberText(s->stability) : ""),
                 text(s.has_value(), s ? ReviewRepository::numberText(s->difficulty) : ""),
                 number(s.has_value(), s ? s->firstDay : 0), number(s.has_value(), s ? s->lastDay : 0),
                 number(s.has_value(), s ? s->dueDay : 0), number(s.has_value(), s ? s->reps : 0),
                 number(s.has_value(), s ? s->lapses : 0)});
}

std::optional<AnswerUndo> AnswerUndoRepository::take(const std::string &userId)
{
    std::optional<AnswerUndo> undo;
    tx_.each("SELECT answer_id, word_id, set_id, passed, result_id, result_set_id, result_passed, result_updated_at,"
             " stability, difficulty, first_day, last_day, due_day, reps, lapses FROM answer_undo WHERE user_id = ?",
             {userId}, [&undo, &userId](const RowView &row) {
                 // The two optionals start empty and are filled below only when their column
                 // groups hold values.
                 AnswerUndo u{userId,
                              std::string(row.text(0)),
                              std::string(row.text(1)),
                              std::string(row.text(2)),
                              row.integer(3) != 0,
                              std::nullopt,
                              std::nullopt};
                 // A NULL result_id marks that no flashcard result existed before the answer; the
                 // result takes its user and word from the answer itself.
                 if (!row.isNull(4))
                     u.resultBefore =
                         FlashcardResult{std::string(row.text(4)), userId,        std::string(row.text(5)), u.wordId,
                                         row.integer(6) != 0,      row.integer(7)};
                 // A NULL stability marks a word that had no review state before the answer; the
                 // seven columns are read in the order of ReviewState's fields.
                 if (!row.isNull(8))
                     u.stateBefore = ReviewState{ReviewRepository::parseNumber(row.text(8)),
                                                 ReviewRepository::parseNumber(row.text(9)),
                                                 row.integer(10),
                                                 row.integer(11),
                                                 row.integer(12),
                                                 row.integer(13),
                                                 row.integer(14)};
                 undo = std::move(u);
             });
    // Deleting the row right after reading it means the same answer cannot be taken back twice.
    if (undo)
        clear(userId);
    return undo;
}

void AnswerUndoRepository::clear(const std::string &userId)
{
    tx_.execute("DELETE FROM answer_undo WHERE user_id = ?", {userId});
}

} // namespace vocaby
