#pragma once
#include "repository/Database.h"

namespace vocaby {

// Numbered schema steps, applied in order at start; each runs once per database.
class Migrations
{
public:
    struct Step
    {
        int version;
        const char *name;
        std::vector<std::string> statements;     // run on both backends
        std::vector<std::string> sqlite = {};    // then these on SQLite only
        std::vector<std::string> postgres = {};  // or these on PostgreSQL only
        void (*fill)(DbTransaction &) = nullptr; // then this, for data the SQL cannot compute
    };
    static const std::vector<Step> &steps();
    // Applies every missing step; returns the schema version reached.
    static int apply(Database &db);
};

} // namespace vocaby
