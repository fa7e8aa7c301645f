#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vocaby {

// Settings of `vocaby-server serve`: each flag has a VOCABY_* environment twin;
// a flag wins over the environment, which wins over the default.
struct Options
{
    std::string listenHost = "127.0.0.1";
    int listenPort = 8321;
    std::string dataDir;
    std::string db;
    std::string clientTokenFile;
    std::string mailOutbox;
    std::string smtp;
    std::string publicUrl;
    // Behind a load balancer: the push channel's address as devices reach it, and the
    // balancers whose X-Forwarded-For gives the client address (none by default).
    std::string publicPushUrl;
    std::string trustedProxies;
    std::string mailFrom = "Vocaby <no-reply@localhost>";
    std::string firebaseProject;
    std::string firebaseJwks;
    // Push channel: HOST:PORT of its WebSocket listener (default: the HTTP host,
    // the HTTP port + 1, a free port when that is 0) and the age at which device
    // tokens are renewed (0: at every connection).
    std::string pushHost;
    int pushPort = -1;
    std::int64_t pushTokenRenewalSeconds = 30LL * 24 * 3600;
    // Optional OpenAI-compatible chat backend for the ai/* endpoints: its base
    // address ("https://host/v1"), model and answer time limit. The key comes only
    // from VOCABY_AI_KEY and is never printed.
    std::string aiUrl;
    std::string aiModel;
    std::string aiKey;
    int aiTimeoutSeconds = 30;
    std::size_t threads = 32;
    // The database connections one server may hold (0: threads + 2, on PostgreSQL at most 4 a
    // core and at least 8). Requests wait for a free one beyond that.
    std::size_t dbConnections = 0;
    bool accessLog = true;
    // New accounts are active at once, with no activation mail: for a personal
    // server that only this machine reaches. Elsewhere it needs the second switch
    // too, since anyone could then hold an account for an address nobody checked.
    bool activateAccounts = false;
    bool allowUnverifiedAccounts = false;
    // Tests only: a file that gives the server's "now" (see Clock::useTestClock); hidden
    // from --help and refused on a server that listens beyond loopback.
    std::string testClock;

    // Parses arguments (without the program and command names) over the environment.
    // Returns an error text, or none on success; fills the defaults that depend on others.
    static std::optional<std::string> parse(const std::vector<std::string> &args,
                                            const std::map<std::string, std::string> &env, Options &out);
    static std::map<std::string, std::string> environment();
    static std::string help();
};

} // namespace vocaby
