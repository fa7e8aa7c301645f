#include "support/PgScratch.h"

#include "util/Crypto.h"

#include <pqxx/pqxx>

#include <cstdlib>

namespace vocaby::test {

bool PgScratch::available()
{
    const char *url = std::getenv("VOCABY_TEST_PG_URL");
    return url && *url;
}

PgScratch::PgScratch()
{
    adminUrl_ = std::getenv("VOCABY_TEST_PG_URL");
    std::string suffix;
    for (char c : Crypto::sha256Hex(Crypto::randomBytes(16)).substr(0, 16))
        suffix += c;
    name_ = "vocaby_test_" + suffix;
    pqxx::connection admin(adminUrl_);
    pqxx::nontransaction tx(admin);
    tx.exec0("CREATE DATABASE " + tx.quote_name(name_));
    // Replace the database name in the address (the part after the last '/', before '?').
    std::string base = adminUrl_;
    std::string query;
    if (auto q = base.find('?'); q != std::string::npos) {
        query = base.substr(q);
        base.erase(q);
    }
    auto slash = base.rfind('/');
    if (slash == std::string::npos || slash < base.find("://") + 3)
        url_ = base + "/" + name_ + query;
    else
        url_ = base.substr(0, slash + 1) + name_ + query;
}

PgScratch::~PgScratch()
{
    try {
        pqxx::connection admin(adminUrl_);
        pqxx::nontransaction tx(admin);
        tx.exec0("DROP DATABASE IF EXISTS " + tx.quote_name(name_) + " WITH (FORCE)");
    } catch (...) {}
}

} // namespace vocaby::test
