/*
 * Carries out the backup and restore subcommands. Each first splits its own file flag from the
 * arguments, reads the rest as the server's options and refuses a PostgreSQL database, then hands
 * the SQLite file to SqliteBackup. backup reads the client token file and stores it in the backup
 * under one name. restore works only into an empty or absent data folder: it recreates the
 * database, then writes that token back as an owner-only file. Problems are printed to standard
 * error and turned into the exit status.
 */
#include "backup/BackupCommand.h"

#include "backup/SqliteBackup.h"
#include "config/Options.h"
#include "util/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>

namespace vocaby {
namespace {

namespace fs = std::filesystem;

// The name of the client token among a backup's files.
const char *kClientToken = "client-token";

struct Parsed
{
    std::string file; // the value of --to or --from
    Options options;
    std::string database; // the SQLite file of options.db
};

// Takes the command's own `flag FILE` out of the arguments and reads the rest
// as the server's storage options. Prints why and returns none when they do not do.
std::optional<Parsed> parse(const std::string &command, const std::string &flag, const std::vector<std::string> &args,
                            const std::map<std::string, std::string> &env)
{
    Parsed parsed;
    std::vector<std::string> rest;
    // Both `--to FILE` and `--to=FILE` are accepted, and a later one replaces an earlier one.
    // Every other argument, including the flag given last with nothing after it, is passed on to
    // Options::parse.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == flag && i + 1 < args.size())
            parsed.file = args[++i];
        else if (args[i].rfind(flag + "=", 0) == 0)
            parsed.file = args[i].substr(flag.size() + 1);
        else
            rest.push_back(args[i]);
    }
    if (parsed.file.empty()) {
        std::cerr << "vocaby-server " << command << ": " << flag << " FILE is required\n";
        return std::nullopt;
    }
    // The remaining arguments still get Options::parse's defaults, so without --db the database is
    // <data-dir>/vocaby.db and the token is <data-dir>/client-token.
    if (auto error = Options::parse(rest, env, parsed.options)) {
        std::cerr << "vocaby-server " << command << ": " << *error << "\n";
        return std::nullopt;
    }
    if (parsed.options.db.rfind("sqlite:", 0) != 0) {
        std::cerr << "vocaby-server " << command
                  << ": the database is PostgreSQL; back it up with pg_dump and "
                     "restore it with pg_restore (see \"Backups\" in docs/server-api.md)\n";
        return std::nullopt;
    }
    // Drops the seven characters of "sqlite:", so sqlite:/srv/v.db gives /srv/v.db.
    parsed.database = parsed.options.db.substr(7);
    return parsed;
}

// Writes a new file readable by its owner only; throws when it exists or cannot be written.
void writePrivateFile(const std::string &path, const std::string &content)
{
    // O_EXCL makes an existing file an error instead of overwriting it, and mode 0600 keeps the
    // token readable by its owner only.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // A short write or a failed fsync also counts as failure, and the descriptor is closed either
    // way before throwing.
    bool ok = fd >= 0 && ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size())
        && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        throw std::runtime_error("cannot write " + path);
}

bool isEmptyOrMissing(const std::string &folder)
{
    std::error_code ec;
    // A regular file at the path is neither missing nor an empty folder, so restore refuses it.
    // The error_code overloads keep these checks from throwing.
    return !fs::exists(folder, ec) || (fs::is_directory(folder, ec) && fs::is_empty(folder, ec));
}

} // namespace

int BackupCommand::backup(const std::vector<std::string> &args, const std::map<std::string, std::string> &env)
{
    auto parsed = parse("backup", "--to", args, env);
    if (!parsed)
        return 2;
    try {
        if (!fs::exists(parsed->database))
            throw std::runtime_error("there is no database at " + parsed->database);
        SqliteBackup::Files files;
        // The token is read before anything is written, so an unreadable token file leaves no
        // backup file behind.
        auto token = Files::read(parsed->options.clientTokenFile);
        if (!token)
            throw std::runtime_error("cannot read the client token " + parsed->options.clientTokenFile);
        files[kClientToken] = *token;
        SqliteBackup::write(parsed->database, files, parsed->file);
        std::cout << "backed up " << parsed->database << " and its client token to " << parsed->file << " ("
                  << fs::file_size(parsed->file) << " bytes)\n";
        return 0;
    } catch (const std::exception &e) {
        std::cerr << "vocaby-server backup: " << e.what() << "\n";
        return 1;
    }
}

int BackupCommand::restore(const std::vector<std::string> &args, const std::map<std::string, std::string> &env)
{
    auto parsed = parse("restore", "--from", args, env);
    if (!parsed)
        return 2;
    const std::string &folder = parsed->options.dataDir;
    // Checked before anything is created, so a refusal leaves the folder untouched.
    if (!isEmptyOrMissing(folder)) {
        std::cerr << "vocaby-server restore: " << folder
                  << " is not empty; a backup is restored only into an empty or new data folder\n";
        return 1;
    }
    try {
        // The folder is made and limited to its owner before the database and the token land in
        // it.
        fs::create_directories(folder);
        ::chmod(folder.c_str(), 0700);
        SqliteBackup::Files files = SqliteBackup::restore(parsed->file, parsed->database);
        auto token = files.find(kClientToken);
        if (token == files.end())
            throw std::runtime_error(parsed->file + " holds no client token");
        // Written last and with O_EXCL, so an existing token file makes the restore fail at this
        // step.
        writePrivateFile(parsed->options.clientTokenFile, token->second);
        std::cout << "restored " << parsed->file << " into " << folder << "\n";
        return 0;
    } catch (const std::exception &e) {
        std::cerr << "vocaby-server restore: " << e.what() << "\n";
        return 1;
    }
}

} // namespace vocaby
