#pragma once
#include <string>

namespace vocaby {

// The client token: a 60-character Base64 text kept in a file (mode 0600).
class ClientToken
{
public:
    // Reads the token; creates the file with a fresh random token when it is missing.
    static std::string loadOrCreate(const std::string &path);
    static std::string generate();
};

} // namespace vocaby
