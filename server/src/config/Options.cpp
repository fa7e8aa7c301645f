/*
 * Turns command-line arguments and environment variables into Options. One table of Spec entries
 * pairs each flag with its variable, its help text and a setter that validates and stores the
 * value. parse applies the variables first and the arguments after, so an argument overrides its
 * variable; it then fills defaults derived from the data folder and the listen address and checks
 * the combinations. help prints the same table, so an entry added there is both parsed and
 * documented. environment gathers the variables parse reads.
 */
#include "config/Options.h"

#include "http/TrustedProxies.h"
#include "util/HostName.h"

#include <cstdlib>
#include <functional>

extern char **environ;

namespace vocaby {
namespace {

// One option: its flag, its environment variable, its help text and the setter, which returns an
// error text or none.
struct Spec
{
    const char *flag;
    const char *env;
    const char *help;
    std::function<std::optional<std::string>(Options &, const std::string &)> apply;
    bool isSwitch = false; // takes no value; its variable is on when set to 1 or true
    bool hidden = false;   // left out of --help (options for tests)
};

// The setter of a switch: `member` becomes `whenOn` when the switch is given (or its
// variable is 1 or true), the other value otherwise.
auto setSwitch(bool Options::*member, bool whenOn = true)
{
    return [member, whenOn](Options &o, const std::string &v) -> std::optional<std::string> {
        // An empty value is the bare flag. Any value other than 1 or true, such as 0, counts as
        // off, so --no-access-log=false sets accessLog back to true.
        bool on = v.empty() || v == "1" || v == "true";
        o.*member = on == whenOn;
        return std::nullopt;
    };
}

// Splits HOST:PORT for --listen and --push-listen into the given outputs and leaves them untouched
// when it returns an error text.
std::optional<std::string> parseHostPort(const std::string &flag, const std::string &v, std::string &outHost,
                                         int &outPort)
{
    std::string host, port;
    // A bracketed host may be an IPv6 address with colons: [::1]:8321 gives host ::1 and port
    // 8321.
    if (!v.empty() && v[0] == '[') {
        auto close = v.find(']');
        if (close == std::string::npos || close + 1 >= v.size() || v[close + 1] != ':')
            return flag + " needs HOST:PORT";
        host = v.substr(1, close - 1);
        port = v.substr(close + 2);
    } else {
        auto colon = v.rfind(':');
        if (colon == std::string::npos)
            return flag + " needs HOST:PORT";
        host = v.substr(0, colon);
        port = v.substr(colon + 1);
    }
    // The five-digit limit keeps stoi from overflowing, and a port of 0 passes.
    if (host.empty() || port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return flag + " needs HOST:PORT";
    int p = std::stoi(port);
    // Five digits still allow 99999, so the range is checked after conversion.
    if (p > 65535)
        return "the port must be between 0 and 65535";
    outHost = host;
    outPort = p;
    return std::nullopt;
}

std::optional<std::string> parseListen(Options &o, const std::string &v)
{
    return parseHostPort("--listen", v, o.listenHost, o.listenPort);
}

const std::vector<Spec> &specs()
{
    // Built once, on first use. This order is also the order of --help and of the environment pass
    // in parse.
    static const std::vector<Spec> all = {
        {"--listen", "VOCABY_LISTEN", "HOST:PORT to listen on (default 127.0.0.1:8321; port 0 picks a free port)",
         parseListen},
        {"--data-dir", "VOCABY_DATA_DIR",
         "folder for the database, client token and outbox "
         "(default $XDG_DATA_HOME/vocaby-server)",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             o.dataDir = v;
             return std::nullopt;
         }},
        {"--db", "VOCABY_DB", "sqlite:FILE or postgresql://... (default sqlite:<data-dir>/vocaby.db)",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             o.db = v;
             return std::nullopt;
         }},
        {"--client-token-file", "VOCABY_CLIENT_TOKEN_FILE",
         "file holding the client token (default <data-dir>/client-token, made on first start)",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             o.clientTokenFile = v;
             return std::nullopt;
         }},
        {"--mail-outbox", "VOCABY_MAIL_OUTBOX", "folder that receives mails as .eml files (default <data-dir>/outbox)",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             o.mailOutbox = v;
             return std::nullopt;
         }},
        {"--smtp", "VOCABY_SMTP",
         "smtp://[user:password@]host[:port] or smtps://... to send mails "
         "(prefer the environment variable for passwords)",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             o.smtp = v;
             return std::nullopt;
         }},
        {"--mail-from", "VOCABY_MAIL_FROM", "sender of mails (default \"Vocaby <no-reply@localhost>\")",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             o.mailFrom = v;
             return std::nullopt;
         }},
        {"--public-url", "VOCABY_PUBLIC_URL", "address used in mailed links (default http://HOST:PORT it listens on)",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
                 return "--public-url must be an http(s) address";
             o.publicUrl = v;
             while (!o.publicUrl.empty() && o.publicUrl.back() == '/')
                 o.publicUrl.pop_back();
             return std::nullopt;
         }},
        {"--public-push-url", "VOCABY_PUBLIC_PUSH_URL",
         "ws(s):// address of the push channel told to devices (default the push listener's own)",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             if (v.rfind("ws://", 0) != 0 && v.rfind("wss://", 0) != 0)
                 return "--public-push-url must be a ws(s) address";
             o.publicPushUrl = v;
             return std::nullopt;
         }},
        {"--trusted-proxy", "VOCABY_TRUSTED_PROXY",
         "addresses or CIDR ranges of load balancers, comma-separated, whose X-Forwarded-For names the client "
         "(default none: the peer is the client)",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             // The list is parsed only so that a bad entry is reported now; Options keeps the
             // original text.
             TrustedProxies proxies;
             if (auto error = TrustedProxies::parse(v, proxies))
                 return "--trusted-proxy: " + *error;
             o.trustedProxies = v;
             return std::nullopt;
         }},
        {"--firebase-project", "VOCABY_FIREBASE_PROJECT", "Firebase project id accepted for Google/Apple sign-in",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             o.firebaseProject = v;
             return std::nullopt;
         }},
        {"--firebase-jwks", "VOCABY_FIREBASE_JWKS", "JWKS file or https address of the identity-token keys",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             o.firebaseJwks = v;
             return std::nullopt;
         }},
        {"--push-listen", "VOCABY_PUSH_LISTEN",
         "HOST:PORT of the push channel's WebSocket (default the --listen host and port + 1)",
         [](Options &o, const std::string &v) { return parseHostPort("--push-listen", v, o.pushHost, o.pushPort); }},
        {"--push-token-days", "VOCABY_PUSH_TOKEN_DAYS",
         "days after which a device's push token is renewed (default 30; 0 renews at every connection)",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             // Up to four digits, so 0 to 9999 days, converted to seconds: 30 days become 30 × 24
             // × 3600 = 2592000.
             if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos)
                 return "--push-token-days needs a number from 0 to 9999";
             o.pushTokenRenewalSeconds = std::stoll(v) * 24 * 3600;
             return std::nullopt;
         }},
        {"--ai-url", "VOCABY_AI_URL",
         "base address of an OpenAI-compatible chat service for the ai/* answers, e.g. https://host/v1 "
         "(default none: the offline engine; the key is read from VOCABY_AI_KEY only)",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
                 return "--ai-url must be an http(s) address";
             std::string authority = v.substr(v.find("://") + 3);
             if (authority.substr(0, authority.find('/')).find('@') != std::string::npos)
                 return "--ai-url must not hold a user or password; give the key in VOCABY_AI_KEY";
             o.aiUrl = v;
             return std::nullopt;
         }},
        {"--ai-model", "VOCABY_AI_MODEL", "model name sent to the chat service",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             o.aiModel = v;
             return std::nullopt;
         }},
        {"--ai-timeout", "VOCABY_AI_TIMEOUT",
         "seconds to wait for the chat service before the offline engine answers "
         "(default 30)",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             // The three-digit limit keeps stoi safe, and the check against 1 refuses 0, which
             // leaves 1 to 999.
             if (v.empty() || v.size() > 3 || v.find_first_not_of("0123456789") != std::string::npos
                 || std::stoi(v) < 1)
                 return "--ai-timeout needs a number from 1 to 999";
             o.aiTimeoutSeconds = std::stoi(v);
             return std::nullopt;
         }},
        {"--threads", "VOCABY_THREADS", "request threads (default 32)",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             // As with the other counts, four digits at most keep stoi from overflowing, and 0 is
             // refused.
             if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos
                 || std::stoi(v) < 1)
                 return "--threads needs a number from 1 to 9999";
             o.threads = static_cast<std::size_t>(std::stoi(v));
             return std::nullopt;
         }},
        {"--db-connections", "VOCABY_DB_CONNECTIONS",
         "most database connections open at once (default: request threads + 2 on SQLite; on PostgreSQL "
         "as many, at most 4 a core and at least 8)",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos
                 || std::stoi(v) < 1)
                 return "--db-connections needs a number from 1 to 9999";
             o.dbConnections = static_cast<std::size_t>(std::stoi(v));
             return std::nullopt;
         }},
        {"--no-access-log", "VOCABY_NO_ACCESS_LOG", "leave out the access log lines (flag; env: 1)",
         setSwitch(&Options::accessLog, false), true},
        {"--activate-accounts", "VOCABY_ACTIVATE_ACCOUNTS",
         "new accounts are active at once, without an activation mail (flag; env: 1); for a personal server: "
         "refused when it listens beyond loopback or has a non-loopback --public-url",
         setSwitch(&Options::activateAccounts), true},
        {"--allow-unverified-accounts", "VOCABY_ALLOW_UNVERIFIED_ACCOUNTS",
         "lets --activate-accounts run on a server others reach: anyone who reaches it gets an active account "
         "for any address (flag; env: 1)",
         setSwitch(&Options::allowUnverifiedAccounts), true},
        {"--test-clock", "VOCABY_TEST_CLOCK",
         "tests only: FILE holding the server's now (YYYY-MM-DDTHH:MM:SSZ) or an offset in seconds (+N, -N)",
         [](Options &o, const std::string &v) -> std::optional<std::string> {
             // Stored as given; parse later refuses it unless the listen host is loopback.
             o.testClock = v;
             return std::nullopt;
         },
         false, true},
    };
    return all;
}

// Activation at once skips the proof that a learner owns the address, so it is
// kept to servers that nobody else reaches unless the operator says otherwise.
std::optional<std::string> checkActivation(const Options &o)
{
    // --allow-unverified-accounts on its own is an error, because it only widens
    // --activate-accounts.
    if (o.allowUnverifiedAccounts && !o.activateAccounts)
        return "--allow-unverified-accounts only goes with --activate-accounts";
    // Nothing more to check when accounts are not activated at once, or when the operator accepted
    // unverified accounts.
    if (!o.activateAccounts || o.allowUnverifiedAccounts)
        return std::nullopt;
    std::string reached;
    if (!HostName::isLoopback(o.listenHost))
        reached = "it listens on " + o.listenHost;
    else if (!o.publicUrl.empty() && !HostName::isLoopback(HostName::ofUrl(o.publicUrl)))
        reached = "its public address is " + o.publicUrl;
    if (reached.empty())
        return std::nullopt;
    return "--activate-accounts is for a server only this machine reaches, but " + reached
        + ": anyone could hold an account for an address nobody checked. Send activation mails instead "
          "(--smtp), or add --allow-unverified-accounts to accept that";
}

} // namespace

std::map<std::string, std::string> Options::environment()
{
    std::map<std::string, std::string> env;
    // Only VOCABY_* entries are copied, plus XDG_DATA_HOME and HOME for the default data folder;
    // an entry without = is skipped.
    for (char **e = environ; e && *e; ++e) {
        std::string entry(*e);
        auto eq = entry.find('=');
        if (eq != std::string::npos && entry.rfind("VOCABY_", 0) == 0)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    if (const char *xdg = std::getenv("XDG_DATA_HOME"))
        env["XDG_DATA_HOME"] = xdg;
    if (const char *home = std::getenv("HOME"))
        env["HOME"] = home;
    return env;
}

// Fills `out` in place and returns the first error found; by then `out` may already hold some of
// the values.
std::optional<std::string> Options::parse(const std::vector<std::string> &args,
                                          const std::map<std::string, std::string> &env, Options &out)
{
    for (const Spec &s : specs()) {
        // Variables are applied first and empty ones are ignored, so an empty VOCABY_LISTEN leaves
        // the default, and an argument applied later replaces what a variable set.
        auto it = env.find(s.env);
        if (it != env.end() && !it->second.empty())
            if (auto error = s.apply(out, it->second))
                return std::string(s.env) + ": " + *error;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const Spec *spec = nullptr;
        for (const Spec &s : specs())
            if (arg == s.flag)
                spec = &s;
        // Anything not in the table, a plain word included, stops parsing with an error that names
        // it.
        if (!spec)
            return "unknown option " + arg + " (see --help)";
        // A switch never consumes the next argument; only an inline value can turn it off.
        if (spec->isSwitch) {
            if (auto error = spec->apply(out, inlineValue ? value : ""))
                return *error;
            continue;
        }
        // A flag without = takes the next argument as its value, even one that starts with --.
        if (!inlineValue) {
            if (i + 1 >= args.size())
                return arg + " needs a value";
            value = args[++i];
        }
        if (auto error = spec->apply(out, value))
            return *error;
    }
    // Defaults are filled after both passes, so they see the final --data-dir:
    // $XDG_DATA_HOME/vocaby-server, otherwise $HOME/.local/share/vocaby-server.
    if (out.dataDir.empty()) {
        auto xdg = env.find("XDG_DATA_HOME");
        auto home = env.find("HOME");
        if (xdg != env.end() && !xdg->second.empty())
            out.dataDir = xdg->second + "/vocaby-server";
        else if (home != env.end() && !home->second.empty())
            out.dataDir = home->second + "/.local/share/vocaby-server";
        else
            return "no data folder: give --data-dir or set HOME";
    }
    if (out.db.empty())
        out.db = "sqlite:" + out.dataDir + "/vocaby.db";
    if (out.pushHost.empty())
        out.pushHost = out.listenHost;
    // A push port still below zero is filled in as the listen port plus one, so 8321 gives 8322.
    // It becomes 0 when the listen port is 0, which asks for a free port, or 65535, where plus one
    // would be out of range.
    if (out.pushPort < 0)
        out.pushPort = out.listenPort == 0 || out.listenPort == 65535 ? 0 : out.listenPort + 1;
    if (out.clientTokenFile.empty())
        out.clientTokenFile = out.dataDir + "/client-token";
    if (out.mailOutbox.empty())
        out.mailOutbox = out.dataDir + "/outbox";
    // The AI key comes from the environment only, never from an argument, and even an empty value
    // is taken.
    if (auto key = env.find("VOCABY_AI_KEY"); key != env.end())
        out.aiKey = key->second;
    // Each pair must be given together; --ai-url without --ai-model, for instance, is refused.
    if (out.aiUrl.empty() != out.aiModel.empty())
        return "--ai-url and --ai-model go together";
    if (out.firebaseProject.empty() != out.firebaseJwks.empty())
        return "--firebase-project and --firebase-jwks go together";
    // Checked after the defaults are filled, so the listen host is final.
    if (!out.testClock.empty() && !HostName::isLoopback(out.listenHost))
        return "--test-clock is for tests on loopback only";
    return checkActivation(out);
}

// Hidden entries such as --test-clock are skipped. VOCABY_AI_KEY, --help and --version are
// appended by hand because they have no Spec.
std::string Options::help()
{
    std::string text = "Usage: vocaby-server [serve] [options]\n"
                       "       vocaby-server --help | --version\n\n"
                       "Runs the Vocaby application server. Options (each also as an environment variable):\n";
    for (const Spec &s : specs()) {
        if (s.hidden)
            continue;
        std::string left = std::string("  ") + s.flag + (s.isSwitch ? "" : " VALUE");
        // The flag column is padded to 28 characters and the variable goes on the next line under
        // the help: "  --listen VALUE" is 16 long and gets 12 spaces, while a longer flag gets a
        // single space.
        text += left + std::string(left.size() < 28 ? 28 - left.size() : 1, ' ') + s.help + "\n" + std::string(28, ' ')
            + "[" + s.env + "]\n";
    }
    text += "  VOCABY_AI_KEY             key of the chat service (environment only)\n";
    text += "  --help                    show this text\n  --version                 show the version\n";
    return text;
}

} // namespace vocaby
