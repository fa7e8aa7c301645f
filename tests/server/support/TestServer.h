#pragma once
#include "support/PgScratch.h"

#include <memory>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vocaby::test {

enum class Backend { Sqlite, Postgres };
std::string backendName(Backend backend);
// Names the backend in test listings.
inline void PrintTo(Backend backend, std::ostream *os)
{
    *os << backendName(backend);
}

// The real vocaby-server binary, started on 127.0.0.1 with port 0 and a fresh
// temporary data folder. The port is read from its "listening on" line.
class TestServer
{
public:
    explicit TestServer(Backend backend = Backend::Sqlite, std::vector<std::string> extraArgs = {});
    // Another instance on the database and client token of `first` (which must outlive
    // it), with a data folder of its own, as a second server behind a load balancer.
    static std::unique_ptr<TestServer> besides(const TestServer &first, std::vector<std::string> extraArgs = {});
    ~TestServer();
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    // launch(), then awaitListening().
    void start();
    // Starts the process without waiting for it, so several can start at one moment.
    void launch();
    // Waits for the "listening on" line; throws when the server did not start.
    void awaitListening();
    // Options added after the fixed ones at the next start (a later option wins).
    void setExtraArgs(std::vector<std::string> extraArgs) { extraArgs_ = std::move(extraArgs); }
    // SIGTERM and wait; returns the exit status.
    int stop();
    // SIGKILL and wait: no chance to flush anything.
    void kill9();
    bool running() const { return pid_ > 0; }

    const std::string &host() const { return host_; }
    int port() const { return port_; }
    const std::string &apiUrl() const { return apiUrl_; }
    const std::string &dataDir() const { return dataDir_; }
    std::string dbUrl() const;
    std::string clientToken() const;
    // Runs `vocaby-server push ARGS` on this server's database; returns the exit
    // status and fills `output` with what it printed.
    int runPush(std::vector<std::string> args, std::string &output) const;
    std::string outboxDir() const { return dataDir_ + "/outbox"; }
    std::string log() const;

    // Mails in the outbox addressed to `email`, oldest first (whole .eml texts).
    std::vector<std::string> mailsTo(const std::string &email) const;
    // The last link of the given page ("activate" or "reset-password") mailed to `email`.
    std::string lastLink(const std::string &email, const std::string &page) const;

private:
    Backend backend_;
    std::vector<std::string> extraArgs_;
    std::unique_ptr<PgScratch> pg_;
    std::string sharedDbUrl_; // the database of the first instance, for a second one
    std::string clientTokenFile_;
    std::string dataDir_;
    std::string host_ = "127.0.0.1";
    int port_ = 0;
    std::string apiUrl_;
    pid_t pid_ = -1;
    int stdout_ = -1; // read end of the launched server's standard output
};

} // namespace vocaby::test
