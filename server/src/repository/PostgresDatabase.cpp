#include "repository/PostgresDatabase.h"

#include <pqxx/pqxx>

#include <unordered_map>

namespace vocaby {

struct PgConnection
{
    explicit PgConnection(const std::string &url)
        : conn(url)
    {
        // Statements are prepared once per connection, but still planned for each call's values
        // (a generic plan could not weigh a search needle against the trigram indexes).
        conn.set_variable("plan_cache_mode", "force_custom_plan");
    }

    // The name of `sql` prepared on this connection (prepared at its first use).
    const std::string &prepared(const std::string &sql)
    {
        auto it = statements.find(sql);
        if (it != statements.end())
            return it->second;
        std::string name = "s" + std::to_string(statements.size() + 1);
        conn.prepare(name, PostgresDatabase::numberPlaceholders(sql));
        return statements.emplace(sql, std::move(name)).first->second;
    }

    pqxx::connection conn;
    std::unordered_map<std::string, std::string> statements; // SQL → prepared statement
};

namespace {

class PostgresTransaction : public DbTransaction
{
public:
    PostgresTransaction(ConnectionPool<PgConnection> &pool)
        : pool_(pool)
        , conn_(pool.acquire())
    {
        try {
            work_ = std::make_unique<pqxx::work>(conn_->conn);
        } catch (...) {
            conn_.reset();
            pool_.release(nullptr);
            throw DbError(DbError::Kind::Unavailable, "database connection lost");
        }
    }
    ~PostgresTransaction() override
    {
        try {
            work_.reset(); // aborts when not committed
        } catch (...) {
            broken_ = true;
        }
        if (broken_ || !conn_->conn.is_open()) {
            conn_.reset();
            pool_.release(nullptr);
        } else {
            pool_.release(std::move(conn_));
        }
    }
    void each(const std::string &sql, const SqlParams &params,
              const std::function<void(const RowView &)> &visit) override
    {
        pqxx::result result = run(sql, params);
        std::vector<std::optional<std::string_view>> columns(static_cast<std::size_t>(result.columns()));
        for (const auto &r : result) {
            std::size_t c = 0;
            for (const auto &f : r) {
                if (f.is_null())
                    columns[c++].reset();
                else
                    columns[c++].emplace(f.c_str(), f.size());
            }
            visit(RowView(columns));
        }
    }
    std::int64_t execute(const std::string &sql, const SqlParams &params) override
    {
        return static_cast<std::int64_t>(run(sql, params).affected_rows());
    }
    void commit() override
    {
        try {
            work_->commit();
        } catch (const pqxx::broken_connection &e) {
            broken_ = true;
            throw DbError(DbError::Kind::Unavailable, e.what());
        } catch (const pqxx::sql_error &e) {
            throw DbError(DbError::Kind::Other, e.what());
        }
    }

private:
    pqxx::result run(const std::string &sql, const SqlParams &params)
    {
        std::vector<const char *> values;
        values.reserve(params.size());
        for (const auto &p : params)
            values.push_back(p.value() ? p.value()->c_str() : nullptr);
        try {
            return work_->exec_prepared(conn_->prepared(sql),
                                        pqxx::prepare::make_dynamic_params(values.begin(), values.end()));
        } catch (const pqxx::integrity_constraint_violation &e) {
            throw DbError(DbError::Kind::Constraint, e.what());
        } catch (const pqxx::broken_connection &e) {
            broken_ = true;
            throw DbError(DbError::Kind::Unavailable, e.what());
        } catch (const pqxx::sql_error &e) {
            throw DbError(DbError::Kind::Other, e.what());
        }
    }

    ConnectionPool<PgConnection> &pool_;
    std::unique_ptr<PgConnection> conn_;
    std::unique_ptr<pqxx::work> work_;
    bool broken_ = false;
};

} // namespace

PostgresDatabase::PostgresDatabase(std::string url, std::size_t poolSize)
    : url_(std::move(url))
    , pool_(poolSize, [u = url_] {
        try {
            return std::make_unique<PgConnection>(u);
        } catch (const std::exception &e) {
            throw DbError(DbError::Kind::Unavailable, std::string("cannot connect to PostgreSQL: ") + e.what());
        }
    })
{
    pool_.release(pool_.acquire());
}

PostgresDatabase::~PostgresDatabase() = default;

std::unique_ptr<DbTransaction> PostgresDatabase::begin(bool)
{
    return std::make_unique<PostgresTransaction>(pool_);
}

std::string PostgresDatabase::describe() const
{
    // Leave out any password: postgresql://user:secret@host/db -> postgresql://user@host/db
    std::string shown = url_;
    auto scheme = shown.find("://");
    auto at = shown.find('@');
    if (scheme != std::string::npos && at != std::string::npos) {
        auto colon = shown.find(':', scheme + 3);
        if (colon != std::string::npos && colon < at)
            shown.erase(colon, at - colon);
    }
    auto query = shown.find('?');
    if (query != std::string::npos)
        shown.erase(query);
    return shown;
}

std::string PostgresDatabase::numberPlaceholders(const std::string &sql)
{
    std::string out;
    out.reserve(sql.size() + 16);
    int n = 0;
    bool inString = false;
    for (char c : sql) {
        if (c == '\'')
            inString = !inString;
        if (c == '?' && !inString)
            out += '$' + std::to_string(++n);
        else
            out += c;
    }
    return out;
}

} // namespace vocaby
