#pragma once
#include <string>
#include <vector>

namespace vocaby {

// `vocaby-server [COMMAND] [options]`. Commands are looked up in a table, so
// administration commands can join "serve" later.
class Cli
{
public:
    static int main(int argc, char **argv);
    static int serve(const std::vector<std::string> &args);
    // Queues a push message for every device of one user (see push/PushCommand).
    static int push(const std::vector<std::string> &args);
};

} // namespace vocaby
