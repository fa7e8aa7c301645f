#pragma once
#include "repository/ConnectionPool.h"
#include "repository/Database.h"
#include "repository/SqliteConnection.h"
#include "repository/SqliteWriter.h"

namespace vocaby {

// SQLite in WAL mode with synchronous=FULL: a committed write survives a crash. Reads run on
// a pool of connections; writes on the one connection of the writer, committed in groups.
class SqliteDatabase : public Database
{
public:
    SqliteDatabase(std::string path, std::size_t poolSize);
    ~SqliteDatabase() override;
    Kind kind() const override { return Kind::Sqlite; }
    std::unique_ptr<DbTransaction> begin(bool write) override;
    std::string describe() const override { return "sqlite:" + path_; }
    std::size_t writersWaiting() const { return writer_.waiting(); }

private:
    std::string path_;
    ConnectionPool<SqliteConnection> pool_;
    SqliteWriter writer_;
};

} // namespace vocaby
