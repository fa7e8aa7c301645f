/*
 * Write transactions take turns through turn_ and share one open SQLite transaction on the single
 * connection. enter() takes the turn, opens BEGIN IMMEDIATE with a fresh Group when no transaction
 * is open, then opens the writer's savepoint. commit() releases the savepoint, counts the writer
 * in the group, ends the turn through leave(), then blocks on doneCv_ until finish() settles the
 * group. abandon() undoes only the savepoint, unless SQLite ended the whole transaction, which
 * fails the group. leave() commits or rolls back the transaction when its writer is the group's
 * last, and only then unlocks the turn.
 */
#include "repository/SqliteWriter.h"

#include "repository/SqliteConnection.h"

namespace vocaby {

struct SqliteWriter::Group
{
    std::size_t members = 0; // writers whose savepoint is folded in, waiting for the COMMIT
    // Written only under doneMutex_ by finish(); it is the predicate the members wait on.
    bool done = false;
    std::string failure; // why the group was not committed; empty once it is on disk
};

class SqliteWriter::Transaction : public DbTransaction
{
public:
    explicit Transaction(SqliteWriter &writer)
        : writer_(writer)
    {
        // If enter() throws, the constructor fails and no destructor runs; enter() has already
        // given the turn back.
        writer_.enter();
    }
    ~Transaction() override
    {
        // A transaction dropped without commit() rolls its savepoint back and hands on the turn.
        if (!done_)
            writer_.abandon();
    }
    void each(const std::string &sql, const SqlParams &params,
              const std::function<void(const RowView &)> &visit) override
    {
        writer_.connection().run(sql, params, &visit);
    }
    std::int64_t execute(const std::string &sql, const SqlParams &params) override
    {
        return writer_.connection().run(sql, params, nullptr);
    }
    void commit() override
    {
        // Set first: commit() always ends the turn, through leave() or through abandon() when
        // RELEASE fails, so the destructor must not call abandon() a second time even when
        // commit() throws.
        done_ = true;
        writer_.commit();
    }

private:
    SqliteWriter &writer_;
    bool done_ = false;
};

namespace {

// The few fixed statements of the group, prepared once on the connection.
void run(SqliteConnection &conn, const std::string &sql)
{
    conn.run(sql, {}, nullptr);
}

// IMMEDIATE takes SQLite's write lock as the transaction opens, not at its first write.
const std::string kBegin = "BEGIN IMMEDIATE";
const std::string kSavepoint = "SAVEPOINT request";
const std::string kRelease = "RELEASE request";
// ROLLBACK TO leaves the savepoint open, so abandon() follows it with RELEASE.
const std::string kRollbackTo = "ROLLBACK TO request";
const std::string kCommit = "COMMIT";
const std::string kRollback = "ROLLBACK";

} // namespace

SqliteWriter::SqliteWriter(std::string path)
    : path_(std::move(path))
{
    // Opened eagerly, so a path that cannot be opened throws from the constructor.
    conn_ = std::make_unique<SqliteConnection>(path_);
}

SqliteWriter::~SqliteWriter() = default;

std::unique_ptr<DbTransaction> SqliteWriter::begin()
{
    return std::make_unique<Transaction>(*this);
}

SqliteConnection &SqliteWriter::connection()
{
    if (!conn_)
        throw DbError(DbError::Kind::Unavailable, "the write connection was lost");
    return *conn_;
}

void SqliteWriter::enter()
{
    // Counted before blocking, so the writer holding the turn sees a waiter in leave() and keeps
    // the transaction open for it to join.
    ++queued_;
    turn_.lock();
    --queued_;
    try {
        // A failure may have dropped the connection; the next writer opens a new one.
        if (!conn_)
            conn_ = std::make_unique<SqliteConnection>(path_);
        // With no transaction open, the previous group is settled and this writer starts a new
        // one; otherwise it joins group_.
        if (!conn_->inTransaction()) {
            run(*conn_, kBegin);
            group_ = std::make_shared<Group>();
        }
        run(*conn_, kSavepoint);
    } catch (...) {
        // leave() still ends the turn and, if this was the last writer, settles the group the
        // earlier members wait on.
        leave();
        throw;
    }
}

void SqliteWriter::commit()
{
    try {
        run(connection(), kRelease);
    } catch (...) {
        abandon();
        throw;
    }
    // Copied before leave(), which resets group_ once it commits; the copy keeps this group alive
    // for its done and failure.
    std::shared_ptr<Group> group = group_;
    // Counted while holding the turn, so leave() commits rather than rolls back.
    ++group->members;
    leave();
    std::unique_lock lock(doneMutex_);
    // The predicate is checked under doneMutex_, so a finish() that already ran inside leave() is
    // not missed.
    doneCv_.wait(lock, [&] { return group->done; });
    if (!group->failure.empty())
        throw DbError(DbError::Kind::Unavailable, group->failure);
}

void SqliteWriter::abandon()
{
    // ROLLBACK TO plus RELEASE drops this writer's savepoint and nothing else.
    if (conn_ && conn_->inTransaction()) {
        try {
            run(*conn_, kRollbackTo);
            run(*conn_, kRelease);
        } catch (...) {
            conn_.reset(); // closing it rolls the transaction back
        }
    }
    // A group_ with no open transaction means the earlier members' released work is lost as well.
    if ((!conn_ || !conn_->inTransaction()) && group_) {
        // SQLite rolled the whole transaction back (an I/O error, a full disk): the work of
        // the writers before this one is gone too.
        finish(group_, "the write transaction was rolled back");
        group_.reset();
    }
    leave();
}

void SqliteWriter::leave()
{
    // The last writer settles the group when nobody waits, or at maxGroup members: with 64 folded
    // in and others still queued, it commits anyway.
    if (conn_ && conn_->inTransaction() && (queued_.load() == 0 || group_->members >= maxGroup)) {
        std::string failure;
        try {
            // No member released a savepoint into it (say, its only writer abandoned), so there is
            // nothing to keep.
            run(*conn_, group_->members > 0 ? kCommit : kRollback);
        } catch (const std::exception &e) {
            failure = std::string("commit failed: ") + e.what();
            try {
                if (conn_->inTransaction())
                    run(*conn_, kRollback);
            } catch (...) {
                conn_.reset();
            }
        }
        // Called on success too: an empty failure tells the members their work is on disk.
        finish(group_, failure);
        group_.reset();
    }
    // Unlocked only after the COMMIT, so the next writer begins a new transaction.
    turn_.unlock();
}

void SqliteWriter::finish(const std::shared_ptr<Group> &group, const std::string &failure)
{
    {
        std::lock_guard lock(doneMutex_);
        group->done = true;
        group->failure = failure;
    }
    // Members of different groups share doneCv_; each one rechecks only its own group's done.
    doneCv_.notify_all();
}

} // namespace vocaby
