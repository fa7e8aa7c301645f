#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vocaby {

// One SQL parameter: a text or NULL. Numbers and booleans are sent as their text.
class SqlParam
{
public:
    SqlParam(std::nullptr_t) {}
    SqlParam(std::string v)
        : value_(std::move(v))
    {}
    SqlParam(std::string_view v)
        : value_(std::string(v))
    {}
    SqlParam(const char *v)
        : value_(std::string(v))
    {}
    SqlParam(std::int64_t v)
        : value_(std::to_string(v))
    {}
    SqlParam(int v)
        : value_(std::to_string(v))
    {}
    SqlParam(bool v)
        : value_(v ? "1" : "0")
    {}
    SqlParam(const std::optional<std::string> &v)
        : value_(v)
    {}
    const std::optional<std::string> &value() const { return value_; }

private:
    std::optional<std::string> value_;
};

using SqlParams = std::vector<SqlParam>;

// One row as the database gives it, valid only while it is visited: no column is copied.
class RowView
{
public:
    explicit RowView(const std::vector<std::optional<std::string_view>> &columns)
        : columns_(columns)
    {}
    std::string_view text(std::size_t i) const { return columns_.at(i).value_or(std::string_view()); }
    std::int64_t integer(std::size_t i) const;
    bool isNull(std::size_t i) const { return !columns_.at(i).has_value(); }
    std::size_t size() const { return columns_.size(); }

private:
    const std::vector<std::optional<std::string_view>> &columns_;
};

// One row kept after its query.
class Row
{
public:
    explicit Row(const RowView &view);
    const std::string &text(std::size_t i) const;
    std::int64_t integer(std::size_t i) const;
    bool boolean(std::size_t i) const { return integer(i) != 0; }
    bool isNull(std::size_t i) const { return !columns_.at(i).has_value(); }
    std::size_t size() const { return columns_.size(); }

private:
    std::vector<std::optional<std::string>> columns_;
};

using Rows = std::vector<Row>;

class DbError : public std::runtime_error
{
public:
    enum class Kind { Constraint, Unavailable, Other };
    DbError(Kind kind, const std::string &what)
        : std::runtime_error(what)
        , kind_(kind)
    {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// One transaction on one pooled connection. Rolled back when destroyed uncommitted.
// SQL is written with `?` placeholders for every value, never with spliced text.
class DbTransaction
{
public:
    virtual ~DbTransaction() = default;
    // Calls `visit` for each row, in order, while the statement runs.
    virtual void each(const std::string &sql, const SqlParams &params,
                      const std::function<void(const RowView &)> &visit) = 0;
    Rows query(const std::string &sql, const SqlParams &params = {});
    // Returns the number of rows changed.
    virtual std::int64_t execute(const std::string &sql, const SqlParams &params = {}) = 0;
    virtual void commit() = 0;

    std::optional<Row> queryOne(const std::string &sql, const SqlParams &params = {});
    std::int64_t queryCount(const std::string &sql, const SqlParams &params = {});
};

class Database
{
public:
    enum class Kind { Sqlite, Postgres };
    virtual ~Database() = default;
    virtual Kind kind() const = 0;
    // `write` transactions take the write lock at once (SQLite) so they never deadlock.
    virtual std::unique_ptr<DbTransaction> begin(bool write) = 0;
    virtual std::string describe() const = 0; // for the start-up log, without secrets

    // Opens "sqlite:<path>" or "postgresql://..." / "postgres://...".
    static std::unique_ptr<Database> open(const std::string &url, std::size_t poolSize);
};

} // namespace vocaby
