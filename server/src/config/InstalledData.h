#pragma once
#include <optional>
#include <string>

namespace vocaby {

// The data an installed vocaby-server carries with it: share/vocaby/<name>
// beside the folder of the running program (bin/../share/vocaby/<name>), so
// that any install prefix works without a setting.
class InstalledData
{
public:
    // The folder, when it exists; none for a program run from a build tree.
    static std::optional<std::string> folder(const std::string &name);
};

} // namespace vocaby
