#pragma once
#include "repository/ConnectionPool.h"
#include "repository/Database.h"

#include <mutex>

struct sqlite3;

namespace vocaby {

class SqliteConnection;

// SQLite in WAL mode with synchronous=FULL: a committed write survives a crash.
class SqliteDatabase : public Database {
public:
    SqliteDatabase(std::string path, std::size_t poolSize);
    ~SqliteDatabase() override;
    Kind kind() const override { return Kind::Sqlite; }
    std::unique_ptr<DbTransaction> begin(bool write) override;
    std::string describe() const override { return "sqlite:" + path_; }

private:
    std::string path_;
    // Writers of this process queue here instead of in SQLite's sleeping busy handler,
    // which keeps the wait short and fair under load.
    std::mutex writeMutex_;
    ConnectionPool<SqliteConnection> pool_;
};

} // namespace vocaby
