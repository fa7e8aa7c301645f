#include "repository/WordRepository.h"

#include "util/Text.h"

#include <algorithm>
#include <map>

namespace vocaby {
namespace {

// The SQLite search's choice between the trigram index and the scan (see textIndexPays).
constexpr std::int64_t kTextIndexAlways = 500;
constexpr std::int64_t kTextIndexCap = 20000;
constexpr std::int64_t kScanCostRatio = 8;

const char *kSelect = "SELECT id, set_id, user_id, word, meaning, from_lang, to_lang, image FROM words";

// The columns of kSelect, in its order.
WordView viewOf(const RowView &row)
{
    return WordView{row.text(0), row.text(1), row.text(2), row.text(3),
                    row.text(4), row.text(5), row.text(6), row.text(7)};
}

Word fromRow(const RowView &row)
{
    return viewOf(row).copy();
}

std::string orderClause(const PageRequest &page)
{
    std::string direction = page.orderReverse ? " DESC" : " ASC";
    std::string column = page.orderBy == "word" ? "word" : page.orderBy == "meaning" ? "meaning" : "";
    std::string order = column.empty() ? "id" + direction : column + direction + ", id" + direction;
    return " ORDER BY " + order + " LIMIT ? OFFSET ?";
}

} // namespace

bool WordRepository::isSortable(const std::string &orderBy)
{
    return orderBy.empty() || orderBy == "_id" || orderBy == "word" || orderBy == "meaning";
}

std::optional<Word> WordRepository::find(const std::string &id)
{
    std::optional<Word> word;
    tx_.each(std::string(kSelect) + " WHERE id = ?", {id}, [&word](const RowView &row) { word = fromRow(row); });
    return word;
}

void WordRepository::eachInList(const std::optional<std::string> &setId, const std::string &userId,
                                const PageRequest &page, const std::function<void(const WordView &)> &visit)
{
    std::string sql = std::string(kSelect) + (setId ? " WHERE set_id = ?" : " WHERE user_id = ?") + orderClause(page);
    tx_.each(sql, {setId ? *setId : userId, page.pageSize, page.offset()},
             [&visit](const RowView &row) { visit(viewOf(row)); });
}

std::vector<Word> WordRepository::list(const std::optional<std::string> &setId, const std::string &userId,
                                       const PageRequest &page)
{
    std::vector<Word> words;
    eachInList(setId, userId, page, [&words](const WordView &word) { words.push_back(word.copy()); });
    return words;
}

std::int64_t WordRepository::count(const std::optional<std::string> &setId, const std::string &userId)
{
    return setId ? tx_.queryCount("SELECT COUNT(*) FROM words WHERE set_id = ?", {*setId})
                 : tx_.queryCount("SELECT COUNT(*) FROM words WHERE user_id = ?", {userId});
}

std::vector<Word> WordRepository::search(Database::Kind kind, const std::string &userId,
                                         const std::string &foldedNeedle, const PageRequest &page, std::int64_t &total)
{
    // Every way below finds exactly the words whose folded word or meaning holds the needle as a
    // substring (strpos() is PostgreSQL's; the SQLite connection registers the same function).
    std::string from =
        " FROM words w WHERE w.user_id = ? AND (strpos(w.word_fold, ?) > 0 OR strpos(w.meaning_fold, ?) > 0)";
    SqlParams params = {userId, foldedNeedle, foldedNeedle};
    // A trigram index holds nothing for a needle of one or two characters.
    bool indexed = Text::length(foldedNeedle) >= 3 && foldedNeedle.find('\0') == std::string::npos;
    if (indexed && kind == Database::Kind::Sqlite) {
        // The FTS5 phrase of the needle's trigrams, consecutive: the needle as a substring of one
        // column. Inside double quotes everything is literal but the quote itself, doubled.
        std::string phrase = "\"";
        for (char c : foldedNeedle)
            phrase += c == '"' ? std::string("\"\"") : std::string(1, c);
        phrase += '"';
        std::int64_t candidates = textIndexCandidates(phrase);
        if (candidates == 0) {
            total = 0;
            return {};
        }
        if (textIndexPays(userId, candidates)) {
            // CROSS JOIN keeps the index first: each candidate is one rowid look-up. The strpos()
            // test repeats what the index found, so a stale entry can never show a wrong word.
            from = " FROM words_text t CROSS JOIN words w ON w.rowid = t.rowid WHERE t.words_text MATCH ?"
                   " AND w.user_id = ? AND (strpos(w.word_fold, ?) > 0 OR strpos(w.meaning_fold, ?) > 0)";
            params = {phrase, userId, foldedNeedle, foldedNeedle};
        }
    } else if (indexed) {
        // pg_trgm's GIN indexes serve LIKE '%needle%' (and recheck every candidate); the planner
        // weighs them against the user's words. '\\' escapes the needle's own %, _ and \\.
        std::string pattern = "%";
        for (char c : foldedNeedle) {
            if (c == '%' || c == '_' || c == '\\')
                pattern += '\\';
            pattern += c;
        }
        pattern += '%';
        from = " FROM words w WHERE w.user_id = ?"
               " AND (w.word_fold LIKE ? ESCAPE '\\' OR w.meaning_fold LIKE ? ESCAPE '\\')";
        params = {userId, pattern, pattern};
    }

    const std::string columns = "w.id, w.set_id, w.user_id, w.word, w.meaning, w.from_lang, w.to_lang, w.image";
    std::string pageSql = "SELECT " + columns + ", COUNT(*) OVER ()" + from + orderClause(page);
    if (indexed && kind == Database::Kind::Postgres) {
        // PostgreSQL's planner takes the LIMIT as a reason to walk the words in id order and
        // stop early, which COUNT(*) OVER () never lets it do: planned on their own, the matches are
        // found the cheapest way (the trigram indexes for all but the commonest needles).
        pageSql = "WITH hits AS MATERIALIZED (SELECT " + columns + from
            + ") SELECT id, set_id, user_id, word, meaning, from_lang, to_lang, image, COUNT(*) OVER () FROM hits"
            + orderClause(page);
    }
    std::vector<Word> words;
    total = 0;
    SqlParams pageParams = params;
    pageParams.emplace_back(page.pageSize);
    pageParams.emplace_back(page.offset());
    tx_.each(pageSql, pageParams, [&](const RowView &row) {
        words.push_back(fromRow(row));
        total = row.integer(8);
    });
    if (words.empty() && page.offset() > 0) // a page past the end still reports the total
        total = tx_.queryCount("SELECT COUNT(*)" + from, params);
    return words;
}

std::int64_t WordRepository::textIndexCandidates(const std::string &phrase)
{
    // Stops counting at the cap: the index is read no further than that.
    return tx_.queryCount("SELECT COUNT(*) FROM (SELECT 1 FROM words_text WHERE words_text MATCH ? LIMIT ?)",
                          {phrase, kTextIndexCap});
}

bool WordRepository::textIndexPays(const std::string &userId, std::int64_t candidates)
{
    // A candidate of the index costs a row look-up, some eight times what a word of the user's
    // scan costs (about 2.5 and 0.3 us a word, measured with a million words). Few candidates
    // always pay; a needle common enough to reach the cap never does; in between, the index is
    // read when the user has at least eight words for each candidate (counted no further).
    if (candidates <= kTextIndexAlways)
        return true;
    if (candidates >= kTextIndexCap)
        return false;
    std::int64_t enough = candidates * kScanCostRatio;
    return tx_.queryCount("SELECT COUNT(*) FROM (SELECT 1 FROM words WHERE user_id = ? LIMIT ?)", {userId, enough})
        >= enough;
}

std::vector<std::pair<std::string, std::int64_t>>
WordRepository::publicMeanings(const std::vector<std::string> &foldedForms, const std::string &from,
                               const std::string &to)
{
    std::map<std::string, std::pair<std::string, std::int64_t>> byFold; // folded text → (text, learners)
    auto add = [&](const char *sql, const std::string &a, const std::string &b) {
        for (const std::string &form : foldedForms)
            for (const Row &row : tx_.query(sql, {form, a, b})) {
                auto &entry = byFold[Text::fold(row.text(0))];
                if (entry.first.empty())
                    entry.first = row.text(0);
                entry.second += row.integer(1);
            }
    };
    add("SELECT MIN(w.meaning), COUNT(DISTINCT w.user_id) FROM words w JOIN word_sets s ON s.id = w.set_id"
        " WHERE w.word_fold = ? AND w.from_lang = ? AND w.to_lang = ? AND s.is_public = 1 GROUP BY w.meaning_fold",
        from, to);
    add("SELECT MIN(w.word), COUNT(DISTINCT w.user_id) FROM words w JOIN word_sets s ON s.id = w.set_id"
        " WHERE w.meaning_fold = ? AND w.from_lang = ? AND w.to_lang = ? AND s.is_public = 1 GROUP BY w.word_fold",
        to, from);
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (auto &[fold, entry] : byFold)
        out.push_back(std::move(entry));
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return out;
}

void WordRepository::insert(const Word &w, std::int64_t now)
{
    tx_.execute("INSERT INTO words (id, set_id, user_id, word, meaning, word_fold, meaning_fold, from_lang, to_lang, "
                "image, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {w.id, w.setId, w.userId, w.word, w.meaning, Text::fold(w.word), Text::fold(w.meaning), w.from, w.to,
                 w.image, now});
}

void WordRepository::update(const Word &w)
{
    tx_.execute("UPDATE words SET set_id = ?, word = ?, meaning = ?, word_fold = ?, meaning_fold = ?, image = ?, "
                "from_lang = ?, to_lang = ? WHERE id = ?",
                {w.setId, w.word, w.meaning, Text::fold(w.word), Text::fold(w.meaning), w.image, w.from, w.to, w.id});
}

void WordRepository::remove(const std::string &id)
{
    // Its flashcard result and answers go with it (ON DELETE CASCADE).
    tx_.execute("DELETE FROM words WHERE id = ?", {id});
}

} // namespace vocaby
