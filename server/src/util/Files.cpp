/*
 * Small file helpers: making the server's folders, reading a whole file as bytes, and walking the
 * lines of a text.
 */
#include "util/Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vocaby {

void Files::createPrivateDirectory(const std::string &path)
{
    namespace fs = std::filesystem;
    if (fs::exists(path))
        return;
    fs::create_directories(path);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
}

std::optional<std::string> Files::read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void Files::eachLine(std::string_view text, const std::function<void(std::string_view)> &line)
{
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view current = text.substr(0, nl);
        // With no newline left, the final line runs to the end of the text and all of it is
        // consumed.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // A line holding only "\r" becomes empty here and is then skipped like a blank line.
        if (!current.empty() && current.back() == '\r')
            current.remove_suffix(1);
        if (!current.empty() && current.front() != '#')
            line(current);
    }
}

} // namespace vocaby
