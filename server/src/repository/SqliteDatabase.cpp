#include "repository/SqliteDatabase.h"

#include <sqlite3.h>

#include <string_view>
#include <unordered_map>

namespace vocaby {

class SqliteConnection {
public:
    explicit SqliteConnection(const std::string &path) {
        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError(DbError::Kind::Unavailable, "cannot open database: " + message);
        }
        sqlite3_busy_timeout(db_, 15000);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        exec("PRAGMA foreign_keys=ON");
        // strpos(haystack, needle): 1-based byte position of needle, 0 when absent (as in PostgreSQL).
        sqlite3_create_function(db_, "strpos", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &strpos, nullptr,
                                nullptr);
    }
    ~SqliteConnection() {
        for (auto &[sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    void exec(const char *sql) {
        char *error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw DbError(classify(sqlite3_errcode(db_)), message);
        }
    }

    sqlite3_stmt *prepare(const std::string &sql) {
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

    Rows run(const std::string &sql, const SqlParams &params, std::int64_t *changes) {
        sqlite3_stmt *stmt = prepare(sql);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const auto &v = params[i].value();
            int rc = v ? sqlite3_bind_text(stmt, static_cast<int>(i + 1), v->data(), static_cast<int>(v->size()),
                                           SQLITE_TRANSIENT)
                       : sqlite3_bind_null(stmt, static_cast<int>(i + 1));
            if (rc != SQLITE_OK) throw DbError(DbError::Kind::Other, "bind failed");
        }
        Rows rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            int n = sqlite3_column_count(stmt);
            std::vector<std::optional<std::string>> columns;
            columns.reserve(n);
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                    columns.emplace_back(std::nullopt);
                } else {
                    const unsigned char *text = sqlite3_column_text(stmt, c);
                    columns.emplace_back(std::string(reinterpret_cast<const char *>(text),
                                                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
                }
            }
            rows.emplace_back(std::move(columns));
        }
        if (rc != SQLITE_DONE) {
            std::string message = sqlite3_errmsg(db_);
            int code = sqlite3_extended_errcode(db_);
            sqlite3_reset(stmt);
            throw DbError(classify(code), message);
        }
        if (changes) *changes = sqlite3_changes(db_);
        sqlite3_reset(stmt);
        return rows;
    }

    static void strpos(sqlite3_context *ctx, int, sqlite3_value **argv) {
        const char *hay = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        const char *needle = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
        if (!hay || !needle) {
            sqlite3_result_null(ctx);
            return;
        }
        std::string_view h(hay, static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
        std::string_view n(needle, static_cast<std::size_t>(sqlite3_value_bytes(argv[1])));
        std::size_t at = h.find(n);
        sqlite3_result_int64(ctx, at == std::string_view::npos ? 0 : static_cast<sqlite3_int64>(at + 1));
    }

    static DbError::Kind classify(int code) {
        switch (code & 0xFF) {
        case SQLITE_CONSTRAINT: return DbError::Kind::Constraint;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN: return DbError::Kind::Unavailable;
        default: return DbError::Kind::Other;
        }
    }

private:
    sqlite3 *db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt *> statements_;
};

namespace {

class SqliteTransaction : public DbTransaction {
public:
    SqliteTransaction(ConnectionPool<SqliteConnection> &pool, std::unique_lock<std::mutex> writeLock, bool write)
        : writeLock_(std::move(writeLock)), pool_(pool), conn_(pool.acquire()) {
        try {
            conn_->exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
        } catch (...) {
            pool_.release(std::move(conn_));
            throw;
        }
    }
    ~SqliteTransaction() override {
        if (!done_) {
            try {
                conn_->exec("ROLLBACK");
            } catch (...) {
                conn_.reset(); // drop a connection in an unknown state
            }
        }
        pool_.release(std::move(conn_));
    }
    Rows query(const std::string &sql, const SqlParams &params) override { return conn_->run(sql, params, nullptr); }
    std::int64_t execute(const std::string &sql, const SqlParams &params) override {
        std::int64_t changes = 0;
        conn_->run(sql, params, &changes);
        return changes;
    }
    void commit() override {
        conn_->exec("COMMIT");
        done_ = true;
    }

private:
    std::unique_lock<std::mutex> writeLock_; // released last, after the connection is back
    ConnectionPool<SqliteConnection> &pool_;
    std::unique_ptr<SqliteConnection> conn_;
    bool done_ = false;
};

} // namespace

SqliteDatabase::SqliteDatabase(std::string path, std::size_t poolSize)
    : path_(std::move(path)), pool_(poolSize, [p = path_] { return std::make_unique<SqliteConnection>(p); }) {
    // Open one connection now so a bad path fails at start, not at the first request.
    pool_.release(pool_.acquire());
}

SqliteDatabase::~SqliteDatabase() = default;

std::unique_ptr<DbTransaction> SqliteDatabase::begin(bool write) {
    std::unique_lock<std::mutex> lock;
    if (write) lock = std::unique_lock<std::mutex>(writeMutex_);
    return std::make_unique<SqliteTransaction>(pool_, std::move(lock), write);
}

} // namespace vocaby
