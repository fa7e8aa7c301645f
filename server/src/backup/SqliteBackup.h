#pragma once
#include <map>
#include <string>

namespace vocaby {

// A backup of a SQLite server is one SQLite file: the database as it was at one
// moment, and in the table `backup_files` (name, content) the other files a
// restored server needs. `sqlite3 FILE .tables` shows what it holds.
//
//     SqliteBackup::write("/srv/vocaby/vocaby.db", {{"client-token", token}}, "/backups/monday.vocaby");
//     auto files = SqliteBackup::restore("/backups/monday.vocaby", "/srv/new/vocaby.db");
class SqliteBackup
{
public:
    using Files = std::map<std::string, std::string>;

    // Copies the database at `database` through SQLite's online backup, in one read
    // transaction: the copy holds every write committed before it began and none
    // half-done, while the server goes on reading and writing (WAL lets one writer
    // run beside the reader). Adds `files`, checks the copy and only then gives it
    // the name `target`, which must not exist yet. Throws std::runtime_error.
    static void write(const std::string &database, const Files &files, const std::string &target);

    // Checks the backup (its schema and PRAGMA integrity_check), writes its database,
    // without the extra table, to `database` (which must not exist yet) and returns
    // the files it holds. Throws std::runtime_error.
    static Files restore(const std::string &backup, const std::string &database);
};

} // namespace vocaby
