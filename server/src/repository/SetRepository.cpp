/*
 * Reads and writes word sets; each listed or found set carries its owner's email, its word count,
 * its passed flashcard count and the folders it belongs to. kSelect, fromRow and where build one
 * query, with positional parameters appended in placeholder order. fillFolders then fills the
 * folder lists with a second query over the loaded ids, so it must run after the sets are read.
 */
#include "repository/SetRepository.h"

#include <unordered_map>

namespace vocaby {
namespace {

// The two subqueries give columns 8 and 9, the word count and the count of flashcards with passed
// = 1.
const char *kSelect = "SELECT s.id, s.user_id, u.email, s.title, s.description, s.from_lang, s.to_lang, s.is_public, "
                      "(SELECT COUNT(*) FROM words w WHERE w.set_id = s.id), "
                      "(SELECT COUNT(*) FROM flashcards f WHERE f.set_id = s.id AND f.passed = 1) "
                      "FROM word_sets s JOIN users u ON u.id = s.user_id";

} // namespace

// Column indices follow the select list of kSelect.
WordSet SetRepository::fromRow(const Row &row)
{
    WordSet s;
    s.id = row.text(0);
    s.userId = row.text(1);
    s.ownerEmail = row.text(2);
    s.title = row.text(3);
    s.description = row.text(4);
    s.from = row.text(5);
    s.to = row.text(6);
    s.isPublic = row.boolean(7);
    s.wordsCount = row.integer(8);
    s.passedCount = row.integer(9);
    return s;
}

std::optional<std::string> SetRepository::orderColumn(const std::string &orderBy)
{
    // An empty value sorts like "_id", by set id.
    if (orderBy == "_id" || orderBy.empty())
        return std::string("s.id");
    if (orderBy == "title")
        return std::string("s.title");
    return std::nullopt;
}

std::string SetRepository::where(const Filter &f, SqlParams &params) const
{
    // The always-true start lets every filter append its own " AND" clause.
    std::string sql = " WHERE 1 = 1";
    if (f.ownerId) {
        sql += " AND s.user_id = ?";
        params.emplace_back(*f.ownerId);
    }
    if (f.isPublic) {
        sql += " AND s.is_public = ?";
        params.emplace_back(*f.isPublic);
    }
    if (f.from) {
        sql += " AND s.from_lang = ?";
        params.emplace_back(*f.from);
    }
    if (f.to) {
        sql += " AND s.to_lang = ?";
        params.emplace_back(*f.to);
    }
    if (f.folderId) {
        sql += " AND s.id IN (SELECT fs.set_id FROM folder_sets fs WHERE fs.folder_id = ?)";
        params.emplace_back(*f.folderId);
    }
    return sql;
}

std::optional<WordSet> SetRepository::find(const std::string &id)
{
    auto row = tx_.queryOne(std::string(kSelect) + " WHERE s.id = ?", {id});
    if (!row)
        return std::nullopt;
    // Wraps the one set in a vector so fillFolders can be reused.
    std::vector<WordSet> one{fromRow(*row)};
    fillFolders(one);
    return std::move(one.front());
}

std::optional<SetRepository::Access> SetRepository::access(const std::string &id)
{
    auto row = tx_.queryOne("SELECT user_id, is_public FROM word_sets WHERE id = ?", {id});
    if (!row)
        return std::nullopt;
    return Access{row->text(0), row->boolean(1)};
}

std::vector<WordSet> SetRepository::list(const Filter &filter, const PageRequest &page)
{
    SqlParams params;
    std::string sql = kSelect + where(filter, params);
    // An unsortable orderBy falls back to s.id rather than failing.
    std::string column = orderColumn(page.orderBy).value_or("s.id");
    std::string direction = page.orderReverse ? " DESC" : " ASC";
    // s.id as a second key in the same direction gives sets with equal titles a fixed order, so
    // pages do not overlap or skip.
    sql += " ORDER BY " + column + direction + ", s.id" + direction + " LIMIT ? OFFSET ?";
    params.emplace_back(page.pageSize);
    params.emplace_back(page.offset());
    std::vector<WordSet> sets;
    for (const Row &row : tx_.query(sql, params))
        sets.push_back(fromRow(row));
    fillFolders(sets);
    return sets;
}

std::int64_t SetRepository::count(const Filter &filter)
{
    SqlParams params;
    std::string sql = "SELECT COUNT(*) FROM word_sets s" + where(filter, params);
    return tx_.queryCount(sql, params);
}

void SetRepository::fillFolders(std::vector<WordSet> &sets)
{
    // Pointers into sets stay valid because the vector is not resized while they are used.
    std::unordered_map<std::string, WordSet *> byId;
    for (WordSet &s : sets)
        byId[s.id] = &s;
    constexpr std::size_t chunk = 200;
    // Ids go in chunks of 200 placeholders; an empty vector runs no query.
    for (std::size_t i = 0; i < sets.size(); i += chunk) {
        SqlParams params;
        std::string placeholders;
        for (std::size_t k = i; k < std::min(sets.size(), i + chunk); ++k) {
            params.emplace_back(sets[k].id);
            placeholders += placeholders.empty() ? "?" : ", ?";
        }
        // Each set's folders are appended in added_at order, then by folder id.
        for (const Row &row : tx_.query("SELECT set_id, folder_id FROM folder_sets WHERE set_id IN (" + placeholders
                                            + ") ORDER BY added_at, folder_id",
                                        params))
            byId[row.text(0)]->folders.push_back(row.text(1));
    }
}

void SetRepository::insert(const WordSet &s, std::int64_t now)
{
    tx_.execute("INSERT INTO word_sets (id, user_id, title, description, from_lang, to_lang, is_public, created_at) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {s.id, s.userId, s.title, s.description, s.from, s.to, s.isPublic, now});
}

void SetRepository::update(const WordSet &s)
{
    tx_.execute("UPDATE word_sets SET title = ?, description = ?, from_lang = ?, to_lang = ?, is_public = ? "
                "WHERE id = ?",
                {s.title, s.description, s.from, s.to, s.isPublic, s.id});
}

void SetRepository::remove(const std::string &id)
{
    // Words, results, answers and folder links go with it (ON DELETE CASCADE).
    tx_.execute("DELETE FROM word_sets WHERE id = ?", {id});
}

} // namespace vocaby
