#include "repository/Database.h"

#include "repository/PostgresDatabase.h"
#include "repository/SqliteDatabase.h"

#include <charconv>

namespace vocaby {

const std::string &Row::text(std::size_t i) const {
    static const std::string empty;
    const auto &c = columns_.at(i);
    return c ? *c : empty;
}

std::int64_t Row::integer(std::size_t i) const {
    const auto &c = columns_.at(i);
    if (!c || c->empty()) return 0;
    std::int64_t v = 0;
    const char *begin = c->data();
    auto [ptr, ec] = std::from_chars(begin, begin + c->size(), v);
    if (ec != std::errc()) {
        // Values such as "3.0" from aggregate functions.
        try {
            return static_cast<std::int64_t>(std::stod(*c));
        } catch (...) {
            return 0;
        }
    }
    return v;
}

std::optional<Row> DbTransaction::queryOne(const std::string &sql, const SqlParams &params) {
    Rows rows = query(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::int64_t DbTransaction::queryCount(const std::string &sql, const SqlParams &params) {
    auto row = queryOne(sql, params);
    return row ? row->integer(0) : 0;
}

std::unique_ptr<Database> Database::open(const std::string &url, std::size_t poolSize) {
    if (url.rfind("sqlite:", 0) == 0) return std::make_unique<SqliteDatabase>(url.substr(7), poolSize);
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresDatabase>(url, poolSize);
    throw std::invalid_argument("unsupported database address (use sqlite:<file> or postgresql://...)");
}

} // namespace vocaby
