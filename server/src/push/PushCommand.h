#pragma once
#include <map>
#include <string>
#include <vector>

namespace vocaby {

// `vocaby-server push --email ADDRESS --title T --body B [--url U] [--image I]
// [--data-dir DIR | --db URL]`: queues one message for every device of a user
// in the server's database; a running server delivers it within a second.
class PushCommand
{
public:
    static int run(const std::vector<std::string> &args, const std::map<std::string, std::string> &env);
    static std::string help();
};

} // namespace vocaby
