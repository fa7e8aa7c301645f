#pragma once
#include "repository/Database.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace vocaby {

class SqliteConnection;

// Every write of the process to one SQLite file, on one connection, committed in groups.
// Write transactions take turns as before, but share the connection's open transaction:
// each one is a savepoint in it, folded in by commit() or rolled back on its own when it
// fails, so one request's error never touches another's work. The last writer of a group
// (nobody else is waiting for a turn, or the group is full) commits it: one fsync for the
// group. commit() returns only once its group is on disk, so nothing is acknowledged
// before it is durable; when the group's COMMIT fails, every member's commit() throws.
class SqliteWriter
{
public:
    explicit SqliteWriter(std::string path);
    ~SqliteWriter();
    std::unique_ptr<DbTransaction> begin();
    // Writers waiting for their turn now.
    std::size_t waiting() const { return queued_.load(); }

    // Writers whose work one COMMIT makes durable at most.
    static constexpr std::size_t maxGroup = 64;

private:
    class Transaction;
    struct Group;

    // Waits for the turn and opens the writer's savepoint (and the group's transaction).
    void enter();
    // Folds the savepoint into the group, ends the turn and waits until the group is on disk.
    void commit();
    // Rolls the savepoint back and ends the turn.
    void abandon();
    // Ends the turn, committing the group first when this writer is its last.
    void leave();
    // Tells the group's members whether their work is on disk.
    void finish(const std::shared_ptr<Group> &group, const std::string &failure);
    SqliteConnection &connection();

    std::string path_;
    std::mutex turn_;                    // held by the write transaction running
    std::atomic<std::size_t> queued_{0}; // writers waiting for their turn
    // Used only by the writer holding the turn:
    std::unique_ptr<SqliteConnection> conn_;
    std::shared_ptr<Group> group_; // the open transaction's writers
    // Members waiting for their group's COMMIT:
    std::mutex doneMutex_;
    std::condition_variable doneCv_;
};

} // namespace vocaby
