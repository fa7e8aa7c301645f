/*
 * Provides the backend-neutral parts of the database layer: copying streamed rows into owned Rows,
 * reading integers from column text, the query helpers built on each, and picking the SQLite or
 * PostgreSQL backend from an address prefix.
 */
#include "repository/Database.h"

#include "repository/PostgresDatabase.h"
#include "repository/SqliteDatabase.h"

#include <charconv>

namespace vocaby {

const std::string &Row::text(std::size_t i) const
{
    // A NULL column returns this static empty string, so the returned reference stays valid after
    // the call.
    static const std::string empty;
    const auto &c = columns_.at(i);
    return c ? *c : empty;
}

namespace {

// Column values arrive as text. Empty text reads as 0; text that from_chars rejects is tried as a
// floating number and truncated toward zero, and text that fails both reads as 0.
std::int64_t integerOf(std::string_view c)
{
    if (c.empty())
        return 0;
    std::int64_t v = 0;
    auto [ptr, ec] = std::from_chars(c.data(), c.data() + c.size(), v);
    if (ec != std::errc()) {
        // Values such as "3.0" from aggregate functions.
        try {
            return static_cast<std::int64_t>(std::stod(std::string(c)));
        } catch (...) {
            return 0;
        }
    }
    return v;
}

} // namespace

std::int64_t RowView::integer(std::size_t i) const
{
    return integerOf(text(i));
}

// Each column is copied into its own string and a NULL stays distinct from an empty text, so the
// Row outlives the statement.
Row::Row(const RowView &view)
{
    columns_.reserve(view.size());
    for (std::size_t i = 0; i < view.size(); ++i) {
        if (view.isNull(i))
            columns_.emplace_back(std::nullopt);
        else
            columns_.emplace_back(std::string(view.text(i)));
    }
}

std::int64_t Row::integer(std::size_t i) const
{
    const auto &c = columns_.at(i);
    return c ? integerOf(*c) : 0;
}

// Copies every row while each runs, since a RowView is valid only during its visit.
Rows DbTransaction::query(const std::string &sql, const SqlParams &params)
{
    Rows rows;
    each(sql, params, [&rows](const RowView &row) { rows.emplace_back(row); });
    return rows;
}

// Runs the full query and keeps only the first row; none when the result is empty.
std::optional<Row> DbTransaction::queryOne(const std::string &sql, const SqlParams &params)
{
    Rows rows = query(sql, params);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

// Reads the first column of the first row as an integer; 0 when there is no row or the value is
// NULL.
std::int64_t DbTransaction::queryCount(const std::string &sql, const SqlParams &params)
{
    auto row = queryOne(sql, params);
    return row ? row->integer(0) : 0;
}

// Example: "sqlite:data/app.db" opens the file "data/app.db", since substr(7) drops the
// 7-character "sqlite:" prefix; rfind with position 0 only tests the prefix.
std::unique_ptr<Database> Database::open(const std::string &url, std::size_t poolSize)
{
    if (url.rfind("sqlite:", 0) == 0)
        return std::make_unique<SqliteDatabase>(url.substr(7), poolSize);
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresDatabase>(url, poolSize);
    throw std::invalid_argument("unsupported database address (use sqlite:<file> or postgresql://...)");
}

} // namespace vocaby
