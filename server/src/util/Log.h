#pragma once
#include <string>

namespace vocaby {

// Log lines on standard error, one per event, by category ("vocaby.http", "vocaby.store", ...).
// Callers never pass passwords or tokens.
class Log
{
public:
    static void info(const char *category, const std::string &text);
    static void error(const char *category, const std::string &text);
    static void setQuiet(bool quiet);
};

} // namespace vocaby
