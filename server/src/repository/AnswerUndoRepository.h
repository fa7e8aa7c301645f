#pragma once
#include "records/AnswerUndo.h"
#include "repository/Database.h"

namespace vocaby {

// The one answer per learner that can be taken back: the last (table answer_undo).
class AnswerUndoRepository
{
public:
    explicit AnswerUndoRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    // Replaces what the learner could take back so far.
    void save(const AnswerUndo &undo);
    // The learner's last answer, removed from this table; none when there is nothing to take back.
    std::optional<AnswerUndo> take(const std::string &userId);
    // Nothing of the learner's can be taken back any more (after a change it would undo too).
    void clear(const std::string &userId);

private:
    DbTransaction &tx_;
};

} // namespace vocaby
