// `vocaby-server backup` of a SQLite server taken while learners write, and
// `vocaby-server restore` of it into a new data folder that a server then serves.
#include "support/Content.h"
#include "support/ServerCommand.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

using namespace vocaby::test;

namespace {

// Adds words to a set and answers each through the HTTP API, on its own
// connection, and keeps what the server acknowledged in order.
class Writer
{
public:
    // Each writer opens its own ApiClient to the server's host and port, so its requests run
    // beside the test's client instead of sharing it.
    Writer(const TestServer &server, TestUser learner, std::string setId)
        : api_(server.host(), server.port())
        , learner_(std::move(learner))
        , setId_(std::move(setId))
    {}
    // Stopping in the destructor joins the thread before the members it uses are destroyed;
    // destroying a std::thread that is still joinable would call std::terminate.
    ~Writer() { stop(); }

    // Call once: the loop runs until stop() sets stopping_, and assigning to thread_ while it is
    // joinable would call std::terminate.
    void start()
    {
        thread_ = std::thread([this] {
            // i numbers the words, so each name and meaning differs, and its parity sets the last
            // argument of answer, alternating true and false.
            for (int i = 0; !stopping_; ++i) {
                std::string text = "word-" + std::to_string(i);
                auto added = api_.post("words", learner_.token,
                                       {{"word", text}, {"meaning", "m" + std::to_string(i)}, {"set_id", setId_}});
                // A refused add is only counted and nothing is recorded for it, so acknowledged()
                // lists only words the server confirmed.
                if (added.status != 200) {
                    failures_++;
                    continue;
                }
                std::string wordId = added.data().at("_id");
                // The word is recorded as added before it is answered, so every id in answered_
                // already appears in added_.
                record(wordId, false);
                if (answer(api_, learner_, setId_, wordId, i % 2 == 0).status == 200)
                    record(wordId, true);
                else
                    failures_++;
            }
        });
    }
    void stop()
    {
        // stopping_ is read at the top of each loop pass, so the thread finishes the add and
        // answer under way before join returns.
        stopping_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    // Word ids acknowledged so far: added, and answered.
    std::pair<std::vector<std::string>, std::vector<std::string>> acknowledged()
    {
        // Returns copies taken under the lock, so the caller can read them while the thread keeps
        // appending.
        std::lock_guard<std::mutex> lock(mutex_);
        return {added_, answered_};
    }
    std::size_t count()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return added_.size();
    }
    int failures() const { return failures_; }

private:
    // answered picks which list gets the id; both lists share mutex_ with acknowledged() and
    // count().
    void record(const std::string &wordId, bool answered)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        (answered ? answered_ : added_).push_back(wordId);
    }
    ApiClient api_;
    TestUser learner_;
    std::string setId_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> failures_{0};
    std::mutex mutex_;
    std::vector<std::string> added_, answered_;
};

// Returns the first row of SQLite's integrity check. That row is "ok" for a sound file. The result
// is "cannot open" when the read-only open fails, and an empty string when no row comes back.
std::string integrityOf(const std::string &path)
{
    sqlite3 *db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        result = sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)) : "";
        sqlite3_finalize(stmt);
    }
    // Closing sits outside the if because sqlite3_open_v2 can hand back a handle even when it
    // fails; closing a null handle does nothing.
    sqlite3_close(db);
    return result;
}

// Collects the named member of every record; the set drops duplicates and order, so results
// compare as sets.
std::set<std::string> idsIn(const Json &list, const char *member)
{
    std::set<std::string> ids;
    for (const Json &record : list)
        ids.insert(record.at(member).get<std::string>());
    return ids;
}

class BackupTest : public ::testing::Test
{
protected:
    // scratch already exists here, since members are built before SetUp runs; folder keeps its
    // path as a string.
    void SetUp() override
    {
        server = std::make_unique<TestServer>();
        server->start();
        api = std::make_unique<ApiClient>(server->host(), server->port());
        folder = scratch.path().string();
    }

    // A folder removed after the test.
    struct Scratch
    {
        Scratch()
        {
            // mkdtemp fills in the XXXXXX in place and creates the folder, so the pattern must be
            // a writable array, not a string literal.
            char pattern[] = "/tmp/vocaby-backup-test-XXXXXX";
            path_ = mkdtemp(pattern);
        }
        ~Scratch()
        {
            // The error_code overload keeps a failed removal from throwing out of a destructor.
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
        const std::filesystem::path &path() const { return path_; }
        std::filesystem::path path_;
    } scratch;

    // Declared after scratch, so api and server are destroyed before the scratch folder is
    // removed.
    std::unique_ptr<TestServer> server;
    std::unique_ptr<ApiClient> api;
    std::string folder;
};

} // namespace

TEST_F(BackupTest, TakenWhileLearnersWriteItRestoresEveryAcknowledgedWrite)
{
    TestUser ana = signUp(*server, *api, "Ana", "ana@example.com");
    std::string set = id(createSet(*api, ana, "Daily", true));
    // Enough words that copying them takes a while beside the writes.
    Json batch = Json::array();
    // 1000 seed words, sent in a single batch request.
    for (int i = 0; i < 1000; ++i)
        batch.push_back({{"word", "seed " + std::to_string(i)}, {"meaning", "s"}});
    ASSERT_EQ(api->post("words/batch", ana.token, {{"set_id", set}, {"words", batch}}).status, 200);

    Writer writer(*server, ana, set);
    writer.start();
    // Waits at most 2000 times 5 ms, about ten seconds, until the writer has 20 acknowledged
    // words. The backup then starts with some writes done and more in flight.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 2000 && writer.count() < 20; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return writer.count() >= 20;
    }());
    // Taken before the backup command starts: each of these writes was acknowledged earlier, so it
    // must be in the file.
    auto [addedBefore, answeredBefore] = writer.acknowledged();
    std::string output;
    const std::string file = folder + "/monday.vocaby";
    int status = runServerCommand({"backup", "--to", file, "--data-dir", server->dataDir()}, output);
    // Five more words after the backup show that the writer was not left blocked by it.
    std::size_t addedAfterBackup = writer.count();
    // Writes go on after the backup, too.
    while (writer.count() < addedAfterBackup + 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    writer.stop();
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("backed up"), std::string::npos) << output;
    // Zero failures means no add or answer was refused while the backup ran.
    EXPECT_EQ(writer.failures(), 0);
    EXPECT_EQ(integrityOf(file), "ok");
    // It holds password hashes, sessions and the client token: its owner's only.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Not started yet: restore fills its data folder before any server uses it.
    TestServer restored; // a new, empty data folder
    status = runServerCommand({"restore", "--from", file, "--data-dir", restored.dataDir()}, output);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(integrityOf(restored.dataDir() + "/vocaby.db"), "ok");
    restored.start();
    EXPECT_EQ(restored.clientToken(), server->clientToken()) << "clients keep working with their settings";
    ApiClient restoredApi(restored.host(), restored.port());
    // Logs in afresh on the restored server with the copied credentials, instead of reusing ana's
    // token from the original.
    auto login = restoredApi.post("login", restored.clientToken(), {{"email", ana.email}, {"password", ana.password}});
    ASSERT_EQ(login.status, 200) << login.raw;
    std::string token = login.data().at("token");

    std::set<std::string> words =
        idsIn(restoredApi.get("words", token, {{"set_id", set}, {"pageSize", "999999"}}).data(), "_id");
    std::set<std::string> answered =
        idsIn(restoredApi.get("flashcards", token, {{"set_id", set}, {"pageSize", "999999"}}).data(), "word_id");
    for (const std::string &word : addedBefore)
        EXPECT_TRUE(words.count(word)) << "word " << word << " was lost";
    for (const std::string &word : answeredBefore)
        EXPECT_TRUE(answered.count(word)) << "answer " << word << " was lost";
    // At least the 1000 seed words plus each word acknowledged before the backup. With 20 writer
    // words that is 1020; words written later may add more.
    EXPECT_GE(words.size(), 1000 + addedBefore.size());
    // Nothing half done: every answer in the copy is of a word in the copy, and exactly the
    // answered words have a memory state (written in the answer's transaction).
    for (const std::string &word : answered)
        EXPECT_TRUE(words.count(word)) << word;
    auto exported = restoredApi.get("account/export", token);
    ASSERT_EQ(exported.status, 200) << exported.raw;
    // The word ids of review_states must equal the answered set exactly. A state without an
    // answer, or an answer without a state, fails here.
    EXPECT_EQ(idsIn(exported.data().at("review_states"), "word_id"), answered);
    // The restored copy is an ordinary data folder: it takes new writes, and the
    // public set is public there too.
    EXPECT_EQ(createWord(restoredApi, {ana.id, ana.name, ana.email, ana.password, token}, set, "after", "restore")
                  .value("word", ""),
              "after");
    EXPECT_TRUE(restoredApi.get("sets/" + set, token).data().at("is_public").get<bool>());
}

TEST_F(BackupTest, RefusalsSayWhyAndChangeNothing)
{
    // A real backup made first gives the cases an existing target to collide with and a valid file
    // to restore.
    const std::string file = folder + "/backup.vocaby";
    std::string output;
    ASSERT_EQ(runServerCommand({"backup", "--to", file, "--data-dir", server->dataDir()}, output), 0) << output;
    // notes.txt is a file that is not a backup, and busy holds one file, so a restore into it must
    // find the folder not empty.
    std::ofstream(folder + "/notes.txt") << "not a backup";
    std::filesystem::create_directories(folder + "/busy");
    std::ofstream(folder + "/busy/keep") << "something";

    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    // Status 2 marks refusals of the arguments themselves, and 1 refusals of the files and folders
    // they name. says is a piece of text the output must contain.
    const std::vector<Case> cases = {
        {{"backup", "--data-dir", server->dataDir()}, 2, "--to FILE is required"},
        {{"backup", "--to", file, "--data-dir", server->dataDir()}, 1, "exists already"},
        {{"backup", "--to", folder + "/x", "--data-dir", folder + "/nothing-here"}, 1, "no database"},
        {{"backup", "--to", folder + "/x", "--db", "postgresql://nobody@127.0.0.1/none"}, 2, "pg_dump"},
        {{"restore", "--from", file, "--data-dir", server->dataDir()}, 1, "is not empty"},
        {{"restore", "--from", file, "--data-dir", folder + "/busy"}, 1, "is not empty"},
        {{"restore", "--from", folder + "/notes.txt", "--data-dir", folder + "/new1"}, 1, "not"},
        {{"restore", "--from", folder + "/missing", "--data-dir", folder + "/new2"}, 1, "no backup"},
        {{"restore", "--data-dir", folder + "/new3"}, 2, "--from FILE is required"},
    };
    for (const Case &c : cases) {
        // The message shows the command and its last argument, so a failing case can be found in
        // the list.
        EXPECT_EQ(runServerCommand(c.args, output), c.status)
            << c.args.front() << " " << c.args.back() << ": " << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
    }
    // No refused command may leave anything behind: no backup at x, and no database in new1 or
    // busy.
    EXPECT_FALSE(std::filesystem::exists(folder + "/x"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/new1/vocaby.db"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/busy/vocaby.db"));
    // The running server's own folder is untouched and it still serves.
    EXPECT_EQ(
        api->post("login", server->clientToken(), {{"email", "x@example.com"}, {"password", "secret-pass"}}).status,
        401);
}
