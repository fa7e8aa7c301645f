#include "repository/PostgresDatabase.h"

#include <pqxx/pqxx>

namespace vocaby {

struct PgConnection {
    explicit PgConnection(const std::string &url) : conn(url) {}
    pqxx::connection conn;
};

namespace {

class PostgresTransaction : public DbTransaction {
public:
    PostgresTransaction(ConnectionPool<PgConnection> &pool) : pool_(pool), conn_(pool.acquire()) {
        try {
            work_ = std::make_unique<pqxx::work>(conn_->conn);
        } catch (...) {
            conn_.reset();
            pool_.release(nullptr);
            throw DbError(DbError::Kind::Unavailable, "database connection lost");
        }
    }
    ~PostgresTransaction() override {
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
    Rows query(const std::string &sql, const SqlParams &params) override {
        pqxx::result result = run(sql, params);
        Rows rows;
        rows.reserve(result.size());
        for (const auto &r : result) {
            std::vector<std::optional<std::string>> columns;
            columns.reserve(r.size());
            for (const auto &f : r) {
                if (f.is_null()) columns.emplace_back(std::nullopt);
                else columns.emplace_back(std::string(f.c_str(), f.size()));
            }
            rows.emplace_back(std::move(columns));
        }
        return rows;
    }
    std::int64_t execute(const std::string &sql, const SqlParams &params) override {
        return static_cast<std::int64_t>(run(sql, params).affected_rows());
    }
    void commit() override {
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
    pqxx::result run(const std::string &sql, const SqlParams &params) {
        std::vector<const char *> values;
        values.reserve(params.size());
        for (const auto &p : params) values.push_back(p.value() ? p.value()->c_str() : nullptr);
        try {
            return work_->exec_params(PostgresDatabase::numberPlaceholders(sql),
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
    : url_(std::move(url)), pool_(poolSize, [u = url_] {
          try {
              return std::make_unique<PgConnection>(u);
          } catch (const std::exception &e) {
              throw DbError(DbError::Kind::Unavailable, std::string("cannot connect to PostgreSQL: ") + e.what());
          }
      }) {
    pool_.release(pool_.acquire());
}

PostgresDatabase::~PostgresDatabase() = default;

std::unique_ptr<DbTransaction> PostgresDatabase::begin(bool) {
    return std::make_unique<PostgresTransaction>(pool_);
}

std::string PostgresDatabase::describe() const {
    // Leave out any password: postgresql://user:secret@host/db -> postgresql://user@host/db
    std::string shown = url_;
    auto scheme = shown.find("://");
    auto at = shown.find('@');
    if (scheme != std::string::npos && at != std::string::npos) {
        auto colon = shown.find(':', scheme + 3);
        if (colon != std::string::npos && colon < at) shown.erase(colon, at - colon);
    }
    auto query = shown.find('?');
    if (query != std::string::npos) shown.erase(query);
    return shown;
}

std::string PostgresDatabase::numberPlaceholders(const std::string &sql) {
    std::string out;
    out.reserve(sql.size() + 16);
    int n = 0;
    bool inString = false;
    for (char c : sql) {
        if (c == '\'') inString = !inString;
        if (c == '?' && !inString) out += '$' + std::to_string(++n);
        else out += c;
    }
    return out;
}

} // namespace vocaby
