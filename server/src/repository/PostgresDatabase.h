#pragma once
#include "repository/ConnectionPool.h"
#include "repository/Database.h"

namespace vocaby {

struct PgConnection;

// PostgreSQL through libpqxx with the same schema and SQL as SQLite;
// `?` placeholders are numbered for the server.
class PostgresDatabase : public Database
{
public:
    PostgresDatabase(std::string url, std::size_t poolSize);
    ~PostgresDatabase() override;
    Kind kind() const override { return Kind::Postgres; }
    std::unique_ptr<DbTransaction> begin(bool write) override;
    std::string describe() const override;
    static std::string numberPlaceholders(const std::string &sql);

private:
    std::string url_;
    ConnectionPool<PgConnection> pool_;
};

} // namespace vocaby
