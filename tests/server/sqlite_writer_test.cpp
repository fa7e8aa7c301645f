// Concurrent SQLite writes committed in groups: each writer's work stands or falls on its own,
// and a commit returns once its whole group is committed.
#include "repository/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace vocaby;
namespace fs = std::filesystem;

namespace {

class SqliteWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vocaby-writer-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        db = std::make_unique<SqliteDatabase>((dir / "db.sqlite").string(), 4);
        auto tx = db->begin(true);
        tx->execute("CREATE TABLE t (k TEXT PRIMARY KEY)");
        tx->commit();
    }
    void TearDown() override
    {
        db.reset();
        fs::remove_all(dir);
    }
    // The keys stored, as a fresh reading connection sees them.
    std::vector<std::string> keys()
    {
        std::vector<std::string> out;
        auto tx = db->begin(false);
        for (const Row &row : tx->query("SELECT k FROM t ORDER BY k"))
            out.push_back(row.text(0));
        tx->commit();
        return out;
    }
    void insert(DbTransaction &tx, const std::string &key) { tx.execute("INSERT INTO t (k) VALUES (?)", {key}); }

    fs::path dir;
    std::unique_ptr<SqliteDatabase> db;
};

} // namespace

TEST_F(SqliteWriterTest, AFailedWriterLeavesItsGroupIntact)
{
    auto first = db->begin(true);
    insert(*first, "a");
    std::atomic<bool> refused = false;
    // Queued behind `first`: one fails after writing (its row must go), one succeeds.
    std::thread failing([&] {
        try {
            auto tx = db->begin(true);
            insert(*tx, "b");
            insert(*tx, "a"); // the same key again: refused by the database
            tx->commit();
        } catch (const DbError &e) {
            refused = e.kind() == DbError::Kind::Constraint;
        }
    });
    std::thread succeeding([&] {
        auto tx = db->begin(true);
        insert(*tx, "c");
        tx->commit();
    });
    while (db->writersWaiting() < 2)
        std::this_thread::yield();
    // Others are waiting, so this commit leaves the group open for them and returns once
    // the last of them has committed it.
    first->commit();
    EXPECT_EQ(keys(), (std::vector<std::string>{"a", "c"}));
    failing.join();
    succeeding.join();
    EXPECT_TRUE(refused);
    EXPECT_EQ(keys(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(SqliteWriterTest, ManyWritersEachCommittedOrNotAtAll)
{
    constexpr int kThreads = 8, kEach = 40;
    std::atomic<int> committed = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                std::string key = std::to_string(t) + "-" + std::to_string(i);
                auto tx = db->begin(true);
                insert(*tx, key + "-x");
                insert(*tx, key + "-y");
                if (i % 3 == 0)
                    continue; // dropped uncommitted: both rows go
                tx->commit();
                ++committed;
            }
        });
    for (auto &t : threads)
        t.join();
    std::vector<std::string> stored = keys();
    EXPECT_EQ(stored.size(), static_cast<std::size_t>(committed) * 2);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i) {
            std::string key = std::to_string(t) + "-" + std::to_string(i);
            bool expected = i % 3 != 0;
            EXPECT_EQ(std::binary_search(stored.begin(), stored.end(), key + "-x"), expected) << key;
            EXPECT_EQ(std::binary_search(stored.begin(), stored.end(), key + "-y"), expected) << key;
        }
}
