#include "repository/FlashcardRepository.h"

#include "util/Clock.h"
#include "util/ObjectId.h"

namespace vocaby {

FlashcardResult FlashcardRepository::record(const std::string &userId, const std::string &setId,
                                            const std::string &wordId, bool passed, std::int64_t nowMillis,
                                            const std::string &answerId)
{
    std::int64_t seconds = nowMillis / 1000;
    tx_.execute("INSERT INTO flashcards (id, user_id, set_id, word_id, passed, updated_at) VALUES (?, ?, ?, ?, ?, ?) "
                "ON CONFLICT (word_id) DO UPDATE SET passed = excluded.passed, set_id = excluded.set_id, "
                "updated_at = excluded.updated_at",
                {ObjectId::generate(), userId, setId, wordId, passed, seconds});
    tx_.execute("INSERT INTO answers (id, user_id, set_id, word_id, passed, answered_at, day) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {answerId, userId, setId, wordId, passed, nowMillis, Clock::dayLabel(seconds)});
    auto row = tx_.queryOne("SELECT id FROM flashcards WHERE word_id = ?", {wordId});
    return FlashcardResult{row ? row->text(0) : std::string(), userId, setId, wordId, passed, seconds};
}

std::optional<FlashcardResult> FlashcardRepository::find(const std::string &wordId)
{
    auto row = tx_.queryOne("SELECT id, user_id, set_id, word_id, passed, updated_at FROM flashcards WHERE word_id = ?",
                            {wordId});
    if (!row)
        return std::nullopt;
    return FlashcardResult{row->text(0), row->text(1), row->text(2), row->text(3), row->boolean(4), row->integer(5)};
}

void FlashcardRepository::restore(const std::string &wordId, const std::optional<FlashcardResult> &before,
                                  const std::string &answerId)
{
    tx_.execute("DELETE FROM answers WHERE id = ?", {answerId});
    if (!before) {
        tx_.execute("DELETE FROM flashcards WHERE word_id = ?", {wordId});
        return;
    }
    tx_.execute("INSERT INTO flashcards (id, user_id, set_id, word_id, passed, updated_at) VALUES (?, ?, ?, ?, ?, ?) "
                "ON CONFLICT (word_id) DO UPDATE SET id = excluded.id, set_id = excluded.set_id, "
                "passed = excluded.passed, updated_at = excluded.updated_at",
                {before->id, before->userId, before->setId, wordId, before->passed, before->updatedAt});
}

std::string FlashcardRepository::where(const Filter &f, SqlParams &params) const
{
    std::string sql = " WHERE user_id = ?";
    params.emplace_back(f.userId);
    if (f.setId) {
        sql += " AND set_id = ?";
        params.emplace_back(*f.setId);
    }
    if (f.passed) {
        sql += " AND passed = ?";
        params.emplace_back(*f.passed);
    }
    return sql;
}

std::vector<FlashcardResult> FlashcardRepository::list(const Filter &filter, const PageRequest &page)
{
    SqlParams params;
    std::string sql = "SELECT id, user_id, set_id, word_id, passed FROM flashcards" + where(filter, params)
        + " ORDER BY id" + (page.orderReverse ? " DESC" : " ASC") + " LIMIT ? OFFSET ?";
    params.emplace_back(page.pageSize);
    params.emplace_back(page.offset());
    std::vector<FlashcardResult> results;
    for (const Row &row : tx_.query(sql, params))
        results.push_back({row.text(0), row.text(1), row.text(2), row.text(3), row.boolean(4)});
    return results;
}

std::int64_t FlashcardRepository::count(const Filter &filter)
{
    SqlParams params;
    std::string sql = "SELECT COUNT(*) FROM flashcards" + where(filter, params);
    return tx_.queryCount(sql, params);
}

std::int64_t FlashcardRepository::removeBySet(const std::string &setId)
{
    return tx_.execute("DELETE FROM flashcards WHERE set_id = ?", {setId});
}

void FlashcardRepository::removeByWord(const std::string &wordId)
{
    tx_.execute("DELETE FROM flashcards WHERE word_id = ?", {wordId});
}

void FlashcardRepository::moveAnswers(const std::string &wordId, const std::string &setId)
{
    tx_.execute("UPDATE answers SET set_id = ? WHERE word_id = ?", {setId, wordId});
}

} // namespace vocaby
