/*
 * Writes and reads single-file backups of a SQLite database. Connection wraps one sqlite3 handle
 * and runs statements, and copyPages uses SQLite's online backup API to copy a whole database from
 * one connection to another. PartFile and publish make each output appear under its final name
 * only after it is complete, checked and flushed to disk. write copies a live database into a part
 * file and adds the backup_files table. restore validates a backup, reads that table into a map,
 * copies the database out and removes the table again.
 */
#include "backup/SqliteBackup.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace vocaby {
namespace {

namespace fs = std::filesystem;

// One connection of its own, closed when it goes.
class Connection
{
public:
    // Throws when the file cannot be opened. Any handle SQLite returned despite the failure is
    // closed first, and a null handle is reported as out of memory.
    Connection(const std::string &path, int flags)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open " + path + ": " + message);
        }
        // Each statement waits up to 15 seconds for a lock held by the running server before
        // failing with SQLITE_BUSY.
        sqlite3_busy_timeout(db_, 15000);
    }
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *get() const { return db_; }

    // Runs a statement with text parameters; returns the first column of every row.
    std::vector<std::string> column(const std::string &sql, const std::vector<std::string> &params = {})
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            fail(sql);
        // Parameters are bound as text with SQLITE_TRANSIENT, so SQLite copies each value and the
        // strings need not outlive the call. Because the length is given, any bytes, NULs
        // included, pass through.
        for (std::size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].data(), static_cast<int>(params[i].size()),
                              SQLITE_TRANSIENT);
        std::vector<std::string> values;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // The first column is read as raw bytes of its stated length, so blobs and text come
            // back unchanged; a NULL value becomes an empty string.
            const void *bytes = sqlite3_column_blob(stmt, 0);
            values.emplace_back(bytes ? static_cast<const char *>(bytes) : "",
                                static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        // Any end other than SQLITE_DONE, such as a constraint or busy error, throws after the
        // statement has been finalized.
        if (rc != SQLITE_DONE)
            fail(sql);
        return values;
    }

    void expectOk(const std::string &what)
    {
        // integrity_check answers a single row "ok" for a sound database; otherwise its rows
        // describe the problems, and the first of them is reported.
        std::vector<std::string> result = column("PRAGMA integrity_check");
        if (result.size() != 1 || result.front() != "ok")
            throw std::runtime_error(what + " fails PRAGMA integrity_check: "
                                     + (result.empty() ? std::string("no answer") : result.front()));
    }

private:
    [[noreturn]] void fail(const std::string &sql)
    {
        // Only the first 40 characters of the statement appear in the message, next to SQLite's
        // error text.
        throw std::runtime_error(sql.substr(0, 40) + ": " + sqlite3_errmsg(db_));
    }
    sqlite3 *db_ = nullptr;
};

// Copies every page of `from` into `to` in one step, that is within one read
// transaction of `from`; waits while a lock is held only for a moment.
void copyPages(const Connection &from, const Connection &to)
{
    // When init fails, SQLite records the error on the destination connection, so the message is
    // read from `to`.
    sqlite3_backup *backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup)
        throw std::runtime_error(std::string("cannot start the copy: ") + sqlite3_errmsg(to.get()));
    int rc;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A step of -1 copies all remaining pages at once. While the source is busy or locked it
    // retries every 20 ms; after 60 seconds it stops, and the last busy code then fails the copy.
    while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // finish releases the backup object on every path before the result is checked.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string("the copy failed: ") + sqlite3_errstr(rc));
}

void refuseExisting(const std::string &path)
{
    if (fs::exists(path))
        throw std::runtime_error(path + " exists already");
}

// Writes the finished file to disk and gives it its name, so `target` is never half written.
void publish(const std::string &part, const std::string &target)
{
    int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC);
    bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw std::runtime_error("cannot write " + part + " to disk");
    // The part file sits beside the target so that this rename stays on one file system and
    // replaces in one step. The folder is then synced so the new name itself reaches the disk, but
    // only when the folder can be opened.
    fs::rename(part, target);
    fs::path folder = fs::absolute(target).parent_path();
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The name of the file being written: beside the target, removed when writing fails.
class PartFile
{
public:
    // Made empty (an empty file is an empty database) and readable by its owner only:
    // a backup holds the password hashes, the sessions and the client token.
    explicit PartFile(const std::string &target)
        : path_(target + ".part")
    {
        // A part file left over from an earlier failed run is removed first, so O_EXCL below fails
        // only on a real error.
        fs::remove(path_);
        // SQLite then opens this existing file rather than creating it, so the copy keeps mode
        // 0600.
        int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            throw std::runtime_error("cannot create " + path_);
        ::close(fd);
    }
    ~PartFile()
    {
        std::error_code ignored;
        // Unless publishAs succeeded, the half-written copy is removed; errors are ignored because
        // this runs in a destructor.
        if (!published_)
            fs::remove(path_, ignored);
    }
    const std::string &path() const { return path_; }
    void publishAs(const std::string &target)
    {
        publish(path_, target);
        published_ = true;
    }

private:
    std::string path_;
    bool published_ = false;
};

} // namespace

void SqliteBackup::write(const std::string &database, const Files &files, const std::string &target)
{
    if (!fs::exists(database))
        throw std::runtime_error("there is no database at " + database);
    // Checked before the part file exists, so an existing target is refused without anything being
    // touched.
    refuseExisting(target);
    // Declared before the connections so it outlives them. The inner block closes both
    // connections, finishing the copy, before publishAs renames it, and on any throw the part file
    // is deleted.
    PartFile part(target);
    {
        Connection from(database, SQLITE_OPEN_READWRITE);
        Connection to(part.path(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        copyPages(from, to);
        // One self-contained file, without a -wal beside it.
        to.column("PRAGMA journal_mode=DELETE");
        // Added to the copy only, after the pages are copied; restore later requires this table
        // and schema_migrations to recognize a backup.
        to.column("CREATE TABLE backup_files (name TEXT PRIMARY KEY, content BLOB NOT NULL)");
        for (const auto &[name, content] : files)
            to.column("INSERT INTO backup_files (name, content) VALUES (?, ?)", {name, content});
        to.expectOk("the backup");
    }
    part.publishAs(target);
}

SqliteBackup::Files SqliteBackup::restore(const std::string &backup, const std::string &database)
{
    if (!fs::exists(backup))
        throw std::runtime_error("there is no backup at " + backup);
    refuseExisting(database);
    Connection from(backup, SQLITE_OPEN_READONLY);
    // Both tables must be present, the one write adds and schema_migrations, or the file is
    // rejected before anything is written. Table names are unique in sqlite_master, so a count of
    // 2 means both.
    std::vector<std::string> tables =
        from.column("SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('backup_files', "
                    "'schema_migrations')");
    if (tables.size() != 2)
        throw std::runtime_error(backup + " is not a backup of vocaby-server");
    from.expectOk(backup);
    Files files;
    // Names are read first, then each content is fetched by its name, one query per file.
    std::vector<std::string> names = from.column("SELECT name FROM backup_files ORDER BY name");
    for (const std::string &name : names)
        files[name] = from.column("SELECT content FROM backup_files WHERE name = ?", {name}).at(0);

    PartFile part(database);
    {
        Connection to(part.path(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // The backup is copied whole, extra table included, and the table is dropped from the copy
        // afterwards.
        copyPages(from, to);
        to.column("DROP TABLE backup_files");
        // VACUUM rebuilds the file, so the pages that held the dropped files are released instead
        // of staying as free space.
        to.column("VACUUM");
        to.expectOk("the restored database");
    }
    part.publishAs(database);
    return files;
}

} // namespace vocaby
