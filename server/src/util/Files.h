#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vocaby {

// Reading the server's data files, and making its own folders.
class Files
{
public:
    // Creates `path` and its parents, the last one open to this user alone. A folder
    // that is already there keeps its permissions: a server pointed at a shared
    // folder such as /tmp must not close it to everyone else.
    static void createPrivateDirectory(const std::string &path);
    // The whole file, or none when it cannot be read.
    static std::optional<std::string> read(const std::string &path);
    // Calls `line` for each line of `text` (without its "\r\n" or "\n"), skipping
    // empty lines and comments that begin with '#'.
    static void eachLine(std::string_view text, const std::function<void(std::string_view)> &line);
    // The file read with T::parse, or none when it cannot be read or yields
    // nothing (T::size() is 0).
    template<class T>
    static std::optional<T> parsed(const std::string &path)
    {
        std::optional<std::string> text = read(path);
        if (!text)
            return std::nullopt;
        T value = T::parse(*text);
        if (value.size() == 0)
            return std::nullopt;
        return value;
    }
};

} // namespace vocaby
