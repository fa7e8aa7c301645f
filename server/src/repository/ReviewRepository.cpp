/*
 * Reads and writes per-word memory states and builds the due and never-answered lists and counts
 * from review_states joined with words. Stability and difficulty are stored as text through
 * numberText and read back through parseNumber, so every reader and writer must use that pair.
 * Queries are built with positional `?` placeholders, and scope appends its value to the same
 * SqlParams the caller fills next, so the order of appends has to follow the order of the
 * placeholders in the SQL. countsBySet picks its SQL by the database kind.
 */
#include "repository/ReviewRepository.h"

#include <charconv>
#include <map>

namespace vocaby {
namespace {

// Seven columns in the exact order stateOf reads them; the two lists must change together.
const char *kStateColumns = "stability, difficulty, first_day, last_day, due_day, reps, lapses";
// Eight word columns at positions 0 to 7, which is why eachDue reads the state from column 8.
const char *kWordColumns = "w.id, w.set_id, w.user_id, w.word, w.meaning, w.from_lang, w.to_lang, w.image";

// The state in the columns of kStateColumns from `first` on.
ReviewState stateOf(const RowView &row, std::size_t first)
{
    // Stability and difficulty are parsed from text; the other five are read as integers.
    ReviewState s;
    s.stability = ReviewRepository::parseNumber(row.text(first));
    s.difficulty = ReviewRepository::parseNumber(row.text(first + 1));
    s.firstDay = row.integer(first + 2);
    s.lastDay = row.integer(first + 3);
    s.dueDay = row.integer(first + 4);
    s.reps = row.integer(first + 5);
    s.lapses = row.integer(first + 6);
    return s;
}

WordView wordOf(const RowView &row)
{
    return WordView{row.text(0), row.text(1), row.text(2), row.text(3),
                    row.text(4), row.text(5), row.text(6), row.text(7)};
}

// "r.user_id = ?" or "r.set_id = ?" with its value: a set's rows, or all of a learner's.
std::string scope(const char *alias, const std::string &userId, const std::optional<std::string> &setId,
                  SqlParams &params)
{
    // The value is pushed before the SQL is returned, so scope must be called before any later
    // parameter is appended.
    params.emplace_back(setId ? *setId : userId);
    return std::string(alias) + (setId ? ".set_id = ?" : ".user_id = ?");
}

} // namespace

std::string ReviewRepository::numberText(double value)
{
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars without a format gives the shortest text that reads back as the same double; if it
    // fails, "0" is stored.
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

double ReviewRepository::parseNumber(std::string_view text)
{
    double value = 0;
    // If the text does not start with a number, value stays 0; the result of from_chars is not
    // checked.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<ReviewState> ReviewRepository::find(const std::string &wordId)
{
    std::optional<ReviewState> state;
    // word_id is the conflict key of the upsert in save, so at most one row is expected; with
    // none, the optional stays empty.
    tx_.each(std::string("SELECT ") + kStateColumns + " FROM review_states WHERE word_id = ?", {wordId},
             [&state](const RowView &row) { state = stateOf(row, 0); });
    return state;
}

void ReviewRepository::save(const std::string &wordId, const std::string &userId, const std::string &setId,
                            const ReviewState &s)
{
    // Upsert on word_id: a new word gets a row, an existing one gets every column replaced except
    // user_id, which keeps its first value.
    tx_.execute("INSERT INTO review_states (word_id, user_id, set_id, stability, difficulty, first_day, last_day, "
                "due_day, reps, lapses) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (word_id) DO UPDATE SET "
                "set_id = excluded.set_id, stability = excluded.stability, difficulty = excluded.difficulty, "
                "first_day = excluded.first_day, last_day = excluded.last_day, due_day = excluded.due_day, "
                "reps = excluded.reps, lapses = excluded.lapses",
                {wordId, userId, setId, numberText(s.stability), numberText(s.difficulty), s.firstDay, s.lastDay,
                 s.dueDay, s.reps, s.lapses});
}

void ReviewRepository::remove(const std::string &wordId)
{
    tx_.execute("DELETE FROM review_states WHERE word_id = ?", {wordId});
}

void ReviewRepository::moveWord(const std::string &wordId, const std::string &setId)
{
    tx_.execute("UPDATE review_states SET set_id = ? WHERE word_id = ?", {setId, wordId});
}

void ReviewRepository::setDueDay(const std::string &wordId, std::int64_t dueDay)
{
    tx_.execute("UPDATE review_states SET due_day = ? WHERE word_id = ?", {dueDay, wordId});
}

void ReviewRepository::eachOfUser(const std::string &userId, const StateVisit &visit)
{
    tx_.each(std::string("SELECT word_id, set_id, ") + kStateColumns
                 + " FROM review_states WHERE user_id = ? ORDER BY word_id",
             {userId}, [&visit](const RowView &row) {
                 // Columns 0 and 1 are the ids; the state starts at column 2.
                 visit(std::string(row.text(0)), std::string(row.text(1)), stateOf(row, 2));
             });
}

std::int64_t ReviewRepository::firstAnsweredOn(const std::string &userId, std::int64_t day)
{
    return tx_.queryCount("SELECT COUNT(*) FROM review_states WHERE user_id = ? AND first_day = ?", {userId, day});
}

std::vector<ReviewRepository::SetCounts> ReviewRepository::countsBySet(Database::Kind kind, const std::string &userId,
                                                                       std::int64_t today, bool withUnseen)
{
    // Never answered = a set's words less its states (every state is of one of its words).
    // Each count reads an index that leads with set_id and holds what is counted
    // (review_states_set_due, words_set), never the table.
    std::vector<SetCounts> out;
    // Both branches give the same counts but differ in which sets appear: the SQLite query returns
    // every own set, also those without words, while the PostgreSQL pass returns only sets with
    // states or, with withUnseen, with words.
    if (kind == Database::Kind::Sqlite) {
        // SQLite counts an index range without decoding its rows: a count per set is quicker
        // than grouping (which reads set_id from every row; measured in vocaby-review-bench).
        std::string sql =
            "SELECT s.id, (SELECT COUNT(*) FROM review_states r WHERE r.set_id = s.id AND r.due_day <= ?)";
        // Example: a set with 10 words, 4 of them answered and 1 of those due, gives due 1 and
        // unseen 10 - 4 = 6.
        if (withUnseen)
            sql += ", (SELECT COUNT(*) FROM words w WHERE w.set_id = s.id)"
                   " - (SELECT COUNT(*) FROM review_states r WHERE r.set_id = s.id)";
        else
            sql += ", 0";
        tx_.each(sql + " FROM word_sets s WHERE s.user_id = ? ORDER BY s.id", {today, userId},
                 [&out](const RowView &row) {
                     out.push_back({std::string(row.text(0)), row.integer(1), row.integer(2)});
                 });
        return out;
    }
    // PostgreSQL: one grouped pass over the states of the learner's sets and, for the never
    // answered, one over their words, merged here by set.
    const std::string ownSets = "set_id IN (SELECT id FROM word_sets WHERE user_id = ?)";
    // A std::map keeps the merged sets sorted by id for the output.
    std::map<std::string, SetCounts> bySet;
    if (withUnseen) {
        tx_.each("SELECT set_id, COUNT(*) FROM words WHERE " + ownSets + " GROUP BY set_id", {userId},
                 [&bySet](const RowView &row) {
                     std::string id(row.text(0));
                     // The words pass runs first and puts each set's total word count into unseen,
                     // to be reduced by its states below.
                     bySet[id] = {id, 0, row.integer(1)};
                 });
    }
    tx_.each("SELECT set_id, SUM(CASE WHEN due_day <= ? THEN 1 ELSE 0 END), COUNT(*) FROM review_states WHERE "
                 + ownSets + " GROUP BY set_id",
             {today, userId}, [&bySet, withUnseen](const RowView &row) {
                 std::string id(row.text(0));
                 // try_emplace adds sets that have states but were not seen in the words pass;
                 // with withUnseen, unseen then goes 10 to 6 for the example above.
                 SetCounts &counts = bySet.try_emplace(id, SetCounts{id, 0, 0}).first->second;
                 counts.due = row.integer(1);
                 if (withUnseen)
                     counts.unseen -= row.integer(2);
             });
    for (auto &[id, counts] : bySet)
        out.push_back(std::move(counts));
    return out;
}

std::int64_t ReviewRepository::countDue(const std::string &userId, const std::optional<std::string> &setId,
                                        std::int64_t today)
{
    SqlParams params;
    std::string sql =
        "SELECT COUNT(*) FROM review_states r WHERE " + scope("r", userId, setId, params) + " AND r.due_day <= ?";
    params.emplace_back(today);
    return tx_.queryCount(sql, params);
}

std::int64_t ReviewRepository::countUnseen(const std::string &userId, const std::optional<std::string> &setId,
                                           std::int64_t cap)
{
    SqlParams params;
    // LIMIT inside the subquery stops the scan after cap matching words, so the count never
    // exceeds cap.
    std::string sql = "SELECT COUNT(*) FROM (SELECT 1 FROM words w WHERE " + scope("w", userId, setId, params)
        + " AND NOT EXISTS (SELECT 1 FROM review_states r WHERE r.word_id = w.id) LIMIT ?) unseen";
    params.emplace_back(cap);
    return tx_.queryCount(sql, params);
}

void ReviewRepository::eachDue(const std::string &userId, const std::optional<std::string> &setId, std::int64_t today,
                               std::int64_t limit, std::int64_t offset, const DueVisit &visit)
{
    SqlParams params;
    // Columns 0 to 7 are the word, 8 to 14 the state, matching wordOf and stateOf(row, 8).
    std::string sql = std::string("SELECT ") + kWordColumns
        + ", r.stability, r.difficulty, r.first_day, r.last_day, r.due_day, r.reps, r.lapses"
          " FROM review_states r JOIN words w ON w.id = r.word_id WHERE "
        + scope("r", userId, setId, params)
        + " AND r.due_day <= ? ORDER BY r.due_day, r.word_id"
          " LIMIT ? OFFSET ?";
    // Appended after scope's value, in the order of the placeholders: scope, due_day, LIMIT,
    // OFFSET.
    params.emplace_back(today);
    params.emplace_back(limit);
    params.emplace_back(offset);
    tx_.each(sql, params, [&visit](const RowView &row) { visit(wordOf(row), stateOf(row, 8)); });
}

void ReviewRepository::eachUnseen(const std::string &userId, const std::optional<std::string> &setId,
                                  std::int64_t limit, std::int64_t offset, const UnseenVisit &visit)
{
    SqlParams params;
    // A word counts as never answered when no review_states row has its id; results are ordered by
    // w.id.
    std::string sql = std::string("SELECT ") + kWordColumns + " FROM words w WHERE " + scope("w", userId, setId, params)
        + " AND NOT EXISTS (SELECT 1 FROM review_states r WHERE r.word_id = w.id)"
          " ORDER BY w.id LIMIT ? OFFSET ?";
    params.emplace_back(limit);
    params.emplace_back(offset);
    tx_.each(sql, params, [&visit](const RowView &row) { visit(wordOf(row)); });
}

} // namespace vocaby
