/*
 * Wraps one SQLite connection: opening it with WAL, full sync and foreign keys, caching prepared
 * statements by their SQL text, and running a statement with text parameters while handing each
 * result row to a visitor. SQLite result codes become DbError kinds through classify. A strpos
 * function is registered on every connection.
 */
#include "repository/SqliteConnection.h"

#include <sqlite3.h>

#include <memory>
#include <string_view>

namespace vocaby {
namespace {

void strpos(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The text is fetched before its byte count, so the length matches the converted text.
    const char *hay = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const char *needle = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    if (!hay || !needle) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string_view h(hay, static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
    std::string_view n(needle, static_cast<std::size_t>(sqlite3_value_bytes(argv[1])));
    std::size_t at = h.find(n);
    // Example: "banana" and "na" give find 2, returned as 3; no match gives 0.
    sqlite3_result_int64(ctx, at == std::string_view::npos ? 0 : static_cast<sqlite3_int64>(at + 1));
}

DbError::Kind classify(int code)
{
    // Masking with 0xFF drops the extended part of a code, leaving its primary code.
    switch (code & 0xFF) {
    case SQLITE_CONSTRAINT:
        return DbError::Kind::Constraint;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
        return DbError::Kind::Unavailable;
    default:
        return DbError::Kind::Other;
    }
}

} // namespace

SqliteConnection::SqliteConnection(const std::string &path)
{
    // NOMUTEX leaves the connection without SQLite's own locking, so it must be used by one thread
    // at a time.
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still allocate a handle, which holds the message and must be closed.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DbError(DbError::Kind::Unavailable, "cannot open database: " + message);
    }
    // Waits up to 15000 ms on a locked database before returning busy.
    sqlite3_busy_timeout(db_, 15000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    // Foreign keys are off by default in SQLite; turning them on makes ON DELETE CASCADE take
    // effect.
    exec("PRAGMA foreign_keys=ON");
    // strpos(haystack, needle): 1-based byte position of needle, 0 when absent (as in PostgreSQL).
    sqlite3_create_function(db_, "strpos", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &strpos, nullptr, nullptr);
}

SqliteConnection::~SqliteConnection()
{
    for (auto &[sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

void SqliteConnection::exec(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DbError(classify(sqlite3_errcode(db_)), message);
    }
}

sqlite3_stmt *SqliteConnection::prepare(const std::string &sql)
{
    // A cached statement is reset and its bindings cleared so the old parameters do not carry
    // over.
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw DbError(DbError::Kind::Other, std::string("prepare failed: ") + sqlite3_errmsg(db_));
    statements_.emplace(sql, stmt);
    return stmt;
}

std::int64_t SqliteConnection::run(const std::string &sql, const SqlParams &params,
                                   const std::function<void(const RowView &)> *visit)
{
    sqlite3_stmt *stmt = prepare(sql);
    // Reset however the statement ends, also when a visitor throws.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> resetter(stmt, &sqlite3_reset);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const auto &v = params[i].value();
        int rc = v
            ? sqlite3_bind_text(stmt, static_cast<int>(i + 1), v->data(), static_cast<int>(v->size()), SQLITE_STATIC)
            : sqlite3_bind_null(stmt, static_cast<int>(i + 1));
        if (rc != SQLITE_OK)
            throw DbError(DbError::Kind::Other, "bind failed");
    }
    // The column vector is sized once and reused for every row; without a visitor rows are stepped
    // through and dropped.
    std::vector<std::optional<std::string_view>> columns(visit ? static_cast<std::size_t>(sqlite3_column_count(stmt))
                                                               : 0);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!visit)
            continue;
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            auto &column = columns[static_cast<std::size_t>(c)];
            // The views point into SQLite's memory and are only valid until the next step, so a
            // visitor must copy what it keeps.
            if (const unsigned char *text = sqlite3_column_text(stmt, c))
                column.emplace(reinterpret_cast<const char *>(text),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
            else if (sqlite3_column_type(stmt, c) == SQLITE_NULL)
                column.reset();
            else
                throw DbError(DbError::Kind::Unavailable, "out of memory reading a column");
        }
        (*visit)(RowView(columns));
    }
    if (rc != SQLITE_DONE)
        throw DbError(classify(sqlite3_extended_errcode(db_)), sqlite3_errmsg(db_));
    // The count of rows changed by the last insert, update or delete on this connection.
    return sqlite3_changes(db_);
}

bool SqliteConnection::inTransaction() const
{
    // Autocommit is off only while an explicit transaction is open.
    return sqlite3_get_autocommit(db_) == 0;
}

} // namespace vocaby
