/*
 * Reads a learner's statistics through the transaction it is given. forUser fills the totals from
 * one row of counts and the per-day results from the answers. eachAnswer streams every answer to a
 * callback rather than collecting them.
 */
#include "repository/StatisticsRepository.h"

namespace vocaby {

Statistics StatisticsRepository::forUser(const std::string &userId, const std::string &firstDay)
{
    Statistics s;
    // Five scalar subqueries give one row; userId is bound once per placeholder.
    auto totals = tx_.queryOne(
        "SELECT (SELECT COUNT(*) FROM word_sets WHERE user_id = ?), (SELECT COUNT(*) FROM words WHERE user_id = ?), "
        "(SELECT COUNT(*) FROM flashcards WHERE user_id = ?), "
        "(SELECT COUNT(*) FROM flashcards WHERE user_id = ? AND passed = 1), "
        "(SELECT COUNT(*) FROM folders WHERE user_id = ?)",
        {userId, userId, userId, userId, userId});
    if (totals) {
        s.totalSets = totals->integer(0);
        s.totalWords = totals->integer(1);
        s.totalFlash = totals->integer(2);
        s.totalFlashSuccess = totals->integer(3);
        // Failed is derived: 10 flashcards with 7 passed gives 3.
        s.totalFlashFail = s.totalFlash - s.totalFlashSuccess;
        s.totalFolders = totals->integer(4);
    }
    // ROW_NUMBER keeps each word's newest answer per day, with id breaking ties. A word passed and
    // then failed on one day counts once, as failed. YYYY-MM-DD strings compare like dates for day
    // >= ?.
    for (const Row &row : tx_.query(
             "SELECT day, SUM(CASE WHEN passed = 1 THEN 1 ELSE 0 END), SUM(CASE WHEN passed = 0 THEN 1 ELSE 0 END) "
             "FROM (SELECT day, passed, ROW_NUMBER() OVER (PARTITION BY day, word_id "
             "ORDER BY answered_at DESC, id DESC) AS position FROM answers WHERE user_id = ? AND day >= ?) "
             "last_answers "
             "WHERE position = 1 GROUP BY day ORDER BY day",
             {userId, firstDay}))
        s.days.push_back({row.text(0), row.integer(1), row.integer(2)});
    return s;
}

void StatisticsRepository::eachAnswer(
    const std::string &userId,
    const std::function<void(std::string_view wordId, bool passed, std::int64_t answeredAt)> &visit)
{
    // Ordered by word, then time, with id settling equal times.
    tx_.each("SELECT word_id, passed, answered_at FROM answers WHERE user_id = ? ORDER BY word_id, answered_at, id",
             {userId}, [&visit](const RowView &row) { visit(row.text(0), row.integer(1) != 0, row.integer(2)); });
}

} // namespace vocaby
