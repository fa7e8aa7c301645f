/*
 * Resolves the running program through /proc/self/exe, so /usr/local/bin/vocaby-server gives
 * /usr/local/share/vocaby/<name>. Any failure, or a missing folder, gives none.
 */
#include "config/InstalledData.h"

#include <filesystem>

namespace vocaby {

std::optional<std::string> InstalledData::folder(const std::string &name)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    fs::path installed = program.parent_path().parent_path() / "share" / "vocaby" / name;
    if (!fs::is_directory(installed, error))
        return std::nullopt;
    return installed.string();
}

} // namespace vocaby
