#pragma once
#include <map>
#include <string>
#include <vector>

namespace vocaby {

// `vocaby-server backup --to FILE [--data-dir DIR | --db sqlite:FILE]` copies a
// running SQLite server's database and client token into one file (see
// SqliteBackup); `vocaby-server restore --from FILE --data-dir DIR` puts one back
// into an empty data folder. A PostgreSQL server is backed up with pg_dump.
// Exit status: 0 done, 1 refused or failed, 2 wrong options.
class BackupCommand
{
public:
    static int backup(const std::vector<std::string> &args, const std::map<std::string, std::string> &env);
    static int restore(const std::vector<std::string> &args, const std::map<std::string, std::string> &env);
};

} // namespace vocaby
