#pragma once
#include "repository/Database.h"

#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace vocaby {

// One SQLite connection in WAL mode with synchronous=FULL, its statements prepared once and kept.
class SqliteConnection
{
public:
    explicit SqliteConnection(const std::string &path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // A statement without values or rows (BEGIN, SAVEPOINT, COMMIT, ...).
    void exec(const char *sql);
    // Runs one statement, calling `visit` (when given) for each row; returns the rows changed.
    std::int64_t run(const std::string &sql, const SqlParams &params,
                     const std::function<void(const RowView &)> *visit);
    // Whether a transaction is open (SQLite ends one by itself on some errors).
    bool inTransaction() const;

private:
    sqlite3_stmt *prepare(const std::string &sql);

    sqlite3 *db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt *> statements_;
};

} // namespace vocaby
