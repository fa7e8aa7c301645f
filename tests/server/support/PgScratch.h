#pragma once
#include <string>

namespace vocaby::test {

// A throwaway PostgreSQL database for one test, made from VOCABY_TEST_PG_URL
// (an address of the cluster's maintenance database) and dropped afterwards.
class PgScratch
{
public:
    static bool available();
    PgScratch();
    ~PgScratch();
    const std::string &url() const { return url_; }

private:
    std::string adminUrl_;
    std::string name_;
    std::string url_;
};

} // namespace vocaby::test
