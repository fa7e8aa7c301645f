// vocaby-server's settings: the command line and its VOCABY_* environment twins.
// The input's lines are the arguments; a line "VOCABY_NAME=value" goes to the
// environment instead. Settings that parse must be usable: a data folder, a
// database, a client token file and an outbox are always filled in, and an
// SMTP address is read as its mailer reads it: refused with invalid_argument, or
// a host and a port a socket can take.
#include "config/Options.h"
#include "mail/SmtpMailer.h"
#include "support/Lines.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    for (const std::string &line : vocaby::fuzz::lines(text)) {
        auto eq = line.find('=');
        if (line.rfind("VOCABY_", 0) == 0 && eq != std::string::npos)
            env[line.substr(0, eq)] = line.substr(eq + 1);
        else if (!line.empty())
            args.push_back(line);
    }
    env["HOME"] = "/home/fuzz";
    vocaby::Options options;
    if (vocaby::Options::parse(args, env, options))
        return 0;
    if (options.dataDir.empty() || options.db.empty() || options.clientTokenFile.empty() || options.mailOutbox.empty()
        || options.listenPort < 0 || options.listenPort > 65535 || options.pushPort < 0 || options.pushPort > 65535) {
        std::fprintf(stderr, "settings accepted but unusable\n");
        std::abort();
    }
    if (options.smtp.empty())
        return 0;
    try {
        auto endpoint = vocaby::SmtpMailer::Endpoint::parse(options.smtp);
        if (endpoint.host.empty() || endpoint.port < 1 || endpoint.port > 65535) {
            std::fprintf(stderr, "SMTP address %s read as host \"%s\" port %d\n", options.smtp.c_str(),
                         endpoint.host.c_str(), endpoint.port);
            std::abort();
        }
    } catch (const std::invalid_argument &) {}
    return 0;
}
