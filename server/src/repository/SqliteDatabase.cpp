#include "repository/SqliteDatabase.h"

#include <sqlite3.h>

namespace vocaby {
namespace {

// SQLite's memory in all connections together, nearly all of it page caches. Each connection's
// cache may grow to 2 MiB and a busy server has a connection per request thread, so without a
// common bound the caches go on filling for many minutes and never give the memory back. Past
// it a connection reuses its own least recently used pages (the operating system's file cache
// holds the file). A soft limit: no allocation fails over it.
constexpr sqlite3_int64 kPageCacheLimit = 8 << 20;

const std::string kBegin = "BEGIN";
const std::string kCommit = "COMMIT";
const std::string kRollback = "ROLLBACK";

// A read transaction on a pooled connection.
class SqliteReadTransaction : public DbTransaction
{
public:
    explicit SqliteReadTransaction(ConnectionPool<SqliteConnection> &pool)
        : pool_(pool)
        , conn_(pool.acquire())
    {
        try {
            conn_->run(kBegin, {}, nullptr);
        } catch (...) {
            pool_.release(std::move(conn_));
            throw;
        }
    }
    ~SqliteReadTransaction() override
    {
        if (!done_) {
            try {
                conn_->run(kRollback, {}, nullptr);
            } catch (...) {
                conn_.reset(); // drop a connection in an unknown state
            }
        }
        pool_.release(std::move(conn_));
    }
    void each(const std::string &sql, const SqlParams &params,
              const std::function<void(const RowView &)> &visit) override
    {
        conn_->run(sql, params, &visit);
    }
    std::int64_t execute(const std::string &sql, const SqlParams &params) override
    {
        return conn_->run(sql, params, nullptr);
    }
    void commit() override
    {
        conn_->run(kCommit, {}, nullptr);
        done_ = true;
    }

private:
    ConnectionPool<SqliteConnection> &pool_;
    std::unique_ptr<SqliteConnection> conn_;
    bool done_ = false;
};

} // namespace

SqliteDatabase::SqliteDatabase(std::string path, std::size_t poolSize)
    : path_(std::move(path))
    , pool_(poolSize, [p = path_] { return std::make_unique<SqliteConnection>(p); })
    , writer_(path_)
{
    sqlite3_soft_heap_limit64(kPageCacheLimit);
    // Open a reading connection now too, so a bad path fails at start, not at the first request.
    pool_.release(pool_.acquire());
}

SqliteDatabase::~SqliteDatabase() = default;

std::unique_ptr<DbTransaction> SqliteDatabase::begin(bool write)
{
    if (write)
        return writer_.begin();
    return std::make_unique<SqliteReadTransaction>(pool_);
}

} // namespace vocaby
