// Small pieces of the server library on their own.
#include "config/Options.h"
#include "http/TrustedProxies.h"
#include "mail/MailMessage.h"
#include "mail/SmtpMailer.h"
#include "records/Paging.h"
#include "util/Files.h"
#include "util/HostName.h"
#include "repository/PostgresDatabase.h"
#include "util/ObjectId.h"
#include "util/Text.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <vector>

using namespace vocaby;

TEST(ObjectIdTest, TwentyFourHexDigitsWithTheCreationTimeFirst)
{
    std::string a = ObjectId::generate();
    std::string b = ObjectId::generate();
    EXPECT_EQ(a.size(), 24u);
    EXPECT_TRUE(ObjectId::isValid(a));
    EXPECT_NE(a, b);
    EXPECT_LE(std::abs(static_cast<long>(ObjectId::timestamp(a)) - static_cast<long>(std::time(nullptr))), 2);
    EXPECT_EQ(ObjectId::generateAt(0x5f5e1000).substr(0, 8), "5f5e1000");
    EXPECT_EQ(ObjectId::timestamp("00000000aaaaaaaaaaaaaaaa"), 0u);
    EXPECT_FALSE(ObjectId::isValid("0123456789abcdef0123456"));
    EXPECT_FALSE(ObjectId::isValid("0123456789abcdef0123456g"));
    EXPECT_TRUE(ObjectId::isValid("0123456789ABCDEF01234567"));
}

TEST(TextTest, FoldingPatternsAndChecks)
{
    EXPECT_EQ(Text::fold("HeLLo ÄÖÜ ДОМ"), "hello äöü дом");
    EXPECT_EQ(Text::length("سلام"), 4u);
    EXPECT_TRUE(Text::isValidUtf8("سلام"));
    EXPECT_FALSE(Text::isValidUtf8("\xc3"));
    EXPECT_FALSE(Text::isValidUtf8("\xed\xa0\x80")); // a lone surrogate
    EXPECT_TRUE(Text::looksLikeEmail("a@b.co"));
    for (const char *bad : {"a@b", "@b.co", "a@@b.co", "a b@c.de", "a@.de", "a@b.", ""})
        EXPECT_FALSE(Text::looksLikeEmail(bad)) << bad;
}

TEST(PlaceholderTest, QuestionMarksBecomeNumberedOutsideLiterals)
{
    EXPECT_EQ(PostgresDatabase::numberPlaceholders("SELECT ? , '?' FROM t WHERE a = ? AND b LIKE ? ESCAPE '\\'"),
              "SELECT $1 , '?' FROM t WHERE a = $2 AND b LIKE $3 ESCAPE '\\'");
}

TEST(PagingTest, TheElevenMembers)
{
    PageRequest r;
    r.page = 3;
    r.pageSize = 20;
    Json p = Paging::toJson(r, 45, 5);
    EXPECT_EQ(p,
              Json::parse(R"({"total":45,"count":5,"page":3,"pageSize":20,"toEnd":0,"rangeTo":45,)"
                          R"("rangeFrom":41,"disableFirst":false,"disableLast":true,"orderBy":"_id",)"
                          R"("orderReverse":false})"));
    Json empty = Paging::toJson(PageRequest{}, 0, 0);
    EXPECT_EQ(empty["rangeFrom"], 0);
    EXPECT_EQ(empty["disableLast"], true);
}

TEST(OptionsTest, FlagsWinOverEnvironmentWhichWinsOverDefaults)
{
    Options o;
    auto error = Options::parse(
        {"--listen", "[::1]:0", "--db=sqlite:/x.db"},
        {{"HOME", "/home/u"}, {"VOCABY_LISTEN", "0.0.0.0:9000"}, {"VOCABY_PUBLIC_URL", "https://v.example/"}}, o);
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(o.listenHost, "::1");
    EXPECT_EQ(o.listenPort, 0);
    EXPECT_EQ(o.db, "sqlite:/x.db");
    EXPECT_EQ(o.dataDir, "/home/u/.local/share/vocaby-server");
    EXPECT_EQ(o.clientTokenFile, "/home/u/.local/share/vocaby-server/client-token");
    EXPECT_EQ(o.mailOutbox, "/home/u/.local/share/vocaby-server/outbox");
    EXPECT_EQ(o.publicUrl, "https://v.example");

    Options xdg;
    ASSERT_FALSE(Options::parse({}, {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, xdg));
    EXPECT_EQ(xdg.dataDir, "/data/vocaby-server");
    EXPECT_EQ(xdg.db, "sqlite:/data/vocaby-server/vocaby.db");
    EXPECT_EQ(xdg.listenHost, "127.0.0.1");
    EXPECT_EQ(xdg.listenPort, 8321);

    Options bad;
    for (std::vector<std::string> args :
         std::vector<std::vector<std::string>>{{"--listen", "host"},
                                               {"--listen", "h:99999"},
                                               {"--threads", "0"},
                                               {"--public-url", "ftp://x"},
                                               {"--db"},
                                               {"--firebase-project", "p"},
                                               {"--ai-url", "https://ai.example/v1"},
                                               {"--ai-model", "m"},
                                               {"--ai-url", "ftp://ai.example", "--ai-model", "m"},
                                               {"--ai-timeout", "0"},
                                               {"--ai-key", "sk-1"},
                                               {"--ai-url", "https://me:sk-1@ai.example/v1", "--ai-model", "m"},
                                               {"--trusted-proxy", "balancer.lan"},
                                               {"--trusted-proxy", "10.0.0.0/33"},
                                               {"--trusted-proxy", "::1/129"},
                                               {"--trusted-proxy", "10.0.0.1/"},
                                               {"--public-push-url", "http://v.example/push"}})
        EXPECT_TRUE(Options::parse(args, {{"HOME", "/h"}}, bad).has_value()) << args[0];
}

TEST(OptionsTest, ChatServiceKeyComesOnlyFromTheEnvironment)
{
    Options o;
    ASSERT_FALSE(Options::parse({"--ai-url", "http://127.0.0.1:1/v1", "--ai-model", "small", "--ai-timeout", "5"},
                                {{"HOME", "/h"}, {"VOCABY_AI_KEY", "sk-secret"}}, o));
    EXPECT_EQ(o.aiUrl, "http://127.0.0.1:1/v1");
    EXPECT_EQ(o.aiModel, "small");
    EXPECT_EQ(o.aiKey, "sk-secret");
    EXPECT_EQ(o.aiTimeoutSeconds, 5);
    EXPECT_EQ(Options::help().find("--ai-key"), std::string::npos);
}

TEST(OptionsTest, ActivationAtOnceStaysOnServersOnlyThisMachineReaches)
{
    struct Case
    {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        bool accepted;
        bool activates;
    };
    const std::vector<Case> cases = {
        {{}, {}, true, false},
        {{"--activate-accounts"}, {}, true, true},
        {{"--listen", "[::1]:0", "--activate-accounts"}, {}, true, true},
        {{"--listen", "localhost:9000", "--public-url", "http://127.0.0.1:9000"},
         {{"VOCABY_ACTIVATE_ACCOUNTS", "1"}},
         true,
         true},
        {{"--activate-accounts=0"}, {}, true, false},
        {{"--listen", "0.0.0.0:9000"}, {{"VOCABY_ACTIVATE_ACCOUNTS", "true"}}, false, true},
        {{"--listen", "10.1.2.3:9000", "--activate-accounts"}, {}, false, true},
        {{"--listen", "vocaby.lan:9000", "--activate-accounts"}, {}, false, true},
        {{"--public-url", "https://vocaby.example", "--activate-accounts"}, {}, false, true},
        {{"--listen", "0.0.0.0:9000", "--activate-accounts", "--allow-unverified-accounts"}, {}, true, true},
        {{"--public-url", "https://vocaby.example"},
         {{"VOCABY_ACTIVATE_ACCOUNTS", "1"}, {"VOCABY_ALLOW_UNVERIFIED_ACCOUNTS", "1"}},
         true,
         true},
        {{"--allow-unverified-accounts"}, {}, false, false},
    };
    for (const Case &c : cases) {
        std::map<std::string, std::string> env = c.env;
        env["HOME"] = "/h";
        Options o;
        auto error = Options::parse(c.args, env, o);
        std::string what = c.args.empty() ? "(none)" : c.args[0] + " " + c.args.back();
        EXPECT_EQ(!error.has_value(), c.accepted) << what << ": " << error.value_or("");
        if (c.accepted)
            EXPECT_EQ(o.activateAccounts, c.activates) << what;
        else
            EXPECT_NE(error->find("--allow-unverified-accounts"), std::string::npos) << *error;
    }
    std::string help = Options::help();
    for (const char *flag : {"--activate-accounts", "VOCABY_ACTIVATE_ACCOUNTS", "--allow-unverified-accounts"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

TEST(TrustedProxiesTest, TheClientAddressComesFromXForwardedForOnlyThroughATrustedPeer)
{
    Options o;
    ASSERT_FALSE(Options::parse({"--public-push-url", "wss://v.example/push"},
                                {{"HOME", "/h"}, {"VOCABY_TRUSTED_PROXY", "10.0.0.5, 192.168.8.0/22,fd00::/8"}}, o));
    EXPECT_EQ(o.trustedProxies, "10.0.0.5, 192.168.8.0/22,fd00::/8");
    EXPECT_EQ(o.publicPushUrl, "wss://v.example/push");
    TrustedProxies proxies;
    ASSERT_FALSE(TrustedProxies::parse(o.trustedProxies, proxies));
    TrustedProxies none;
    ASSERT_FALSE(TrustedProxies::parse("", none));
    EXPECT_TRUE(none.empty());

    struct Case
    {
        const TrustedProxies &trusted;
        std::string peer;
        std::vector<std::string> forwardedFor;
        std::string client;
    };
    const std::vector<Case> cases = {
        {none, "10.0.0.5", {"203.0.113.7"}, "10.0.0.5"},    // nothing trusted by default
        {proxies, "10.0.0.6", {"203.0.113.7"}, "10.0.0.6"}, // a peer that is not the balancer
        {proxies, "10.0.0.5", {}, "10.0.0.5"},              // the balancer's own request
        {proxies, "10.0.0.5", {"203.0.113.7"}, "203.0.113.7"},
        {proxies, "::ffff:10.0.0.5", {"203.0.113.7"}, "203.0.113.7"},           // a dual-stack listener's peer
        {proxies, "10.0.0.5", {"198.51.100.1, 203.0.113.7"}, "203.0.113.7"},    // what the client sent is left of it
        {proxies, "10.0.0.5", {"198.51.100.1", "203.0.113.7"}, "203.0.113.7"},  // the same as two header lines
        {proxies, "10.0.0.5", {"203.0.113.7, 192.168.9.200"}, "192.168.9.200"}, // the balancer's entry only
        {proxies, "10.0.0.5", {"2001:DB8:0::1"}, "2001:db8::1"},                // one spelling per address
        {proxies, "fd12::3", {"::ffff:203.0.113.7"}, "203.0.113.7"},
        {proxies, "10.0.0.5", {"203.0.113.7, unknown"}, "10.0.0.5"},  // garbage: the peer stays the client
        {proxies, "10.0.0.5", {"203.0.113.7, 10.0.0.5"}, "10.0.0.5"}, // a client on the balancer's machine
        {proxies, "10.0.0.5", {"  "}, "10.0.0.5"},
        {proxies, "192.168.12.1", {"203.0.113.7"}, "192.168.12.1"}, // just outside the /22
    };
    for (const Case &c : cases) {
        std::string what = c.peer + " <- " + (c.forwardedFor.empty() ? "" : c.forwardedFor.back());
        EXPECT_EQ(c.trusted.clientAddress(c.peer, c.forwardedFor), c.client) << what;
    }
}

TEST(HostNameTest, LoopbackHostsAndTheHostOfAnAddress)
{
    for (const char *host :
         {"localhost", "LocalHost", "127.0.0.1", "127.8.9.10", "::1", "[::1]", "::ffff:127.0.0.1", "0:0:0:0:0:0:0:1"})
        EXPECT_TRUE(HostName::isLoopback(host)) << host;
    for (const char *host : {"0.0.0.0", "::", "[::]", "10.0.0.1", "128.0.0.1", "::ffff:10.0.0.1", "fe80::1",
                             "vocaby.example", "localhost.example", "", "127.0.0.1.example"})
        EXPECT_FALSE(HostName::isLoopback(host)) << host;
    const std::vector<std::pair<std::string, std::string>> urls = {
        {"https://vocaby.example", "vocaby.example"},
        {"http://127.0.0.1:8321/api/", "127.0.0.1"},
        {"https://[::1]:8443/x", "::1"},
        {"http://user:pw@host.example:80/", "host.example"},
        {"https://host.example?x=1", "host.example"},
        {"no-scheme", ""},
    };
    for (const auto &[url, host] : urls)
        EXPECT_EQ(HostName::ofUrl(url), host) << url;
}

TEST(MailMessageTest, HeadersCannotBeInjectedAndTheBodyIsKeptAsWritten)
{
    MailMessage m{"Vocaby <no-reply@localhost>", "a@b.co\r\nBcc: evil@x.y", "Hi", "line\n.dot\nend"};
    std::string eml = m.toEml("id@vocaby", 0);
    EXPECT_EQ(eml.find("\r\nBcc:"), std::string::npos);
    // An .eml file holds the message itself; dots are stuffed only on the SMTP wire.
    EXPECT_NE(eml.find("\r\nline\r\n.dot\r\nend\r\n"), std::string::npos);
    EXPECT_NE(eml.find("Content-Type: text/plain; charset=utf-8"), std::string::npos);
}

TEST(SmtpEndpointTest, AddressesAreReadOrRefusedWithAReason)
{
    struct Read
    {
        const char *url;
        bool implicitTls;
        const char *host;
        int port;
        const char *user;
        const char *password;
    };
    for (const Read &r : std::vector<Read>{
             {"smtp://mail.example.com", false, "mail.example.com", 25, "", ""},
             {"smtps://mail.example.com", true, "mail.example.com", 465, "", ""},
             {"smtp://u:p:w@mail.example.com:2525/ignored", false, "mail.example.com", 2525, "u", "p:w"},
             {"smtp://[::1]:2525", false, "::1", 2525, "", ""},
             {"smtps://me@[2001:db8::1]", true, "2001:db8::1", 465, "me", ""},
             {"smtp://127.0.0.1:65535", false, "127.0.0.1", 65535, "", ""},
         }) {
        auto e = SmtpMailer::Endpoint::parse(r.url);
        EXPECT_EQ(e.implicitTls, r.implicitTls) << r.url;
        EXPECT_EQ(e.host, r.host) << r.url;
        EXPECT_EQ(e.port, r.port) << r.url;
        EXPECT_EQ(e.user, r.user) << r.url;
        EXPECT_EQ(e.password, r.password) << r.url;
    }
    // Each refused as a wrong address (std::invalid_argument), never read as port 0
    // or a host with the port still in it.
    for (const char *bad :
         {"http://mail.example.com", "smtp://", "smtp://:25", "smtp://host:", "smtp://host:0", "smtp://host:65536",
          "smtp://host:99999999999", "smtp://host:-1", "smtp://host:25x", "smtp://[::1", "smtp://[::1]x",
          "smtp://[]:25", "mail.example.com", "smtp://host:port", "smtp://user@:25"})
        EXPECT_THROW(SmtpMailer::Endpoint::parse(bad), std::invalid_argument) << bad;
    EXPECT_EQ(SmtpMailer::Endpoint::parse("smtp://[::1]:2525").url(), "smtp://[::1]:2525/vocaby");
}

TEST(FilesTest, ANewFolderIsPrivateAndAnExistingOneKeepsItsPermissions)
{
    namespace fs = std::filesystem;
    fs::path shared = fs::temp_directory_path() / ("vocaby-shared-" + std::to_string(::getpid()));
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
    Files::createPrivateDirectory(shared.string()); // as when --data-dir names /tmp
    EXPECT_EQ(fs::status(shared).permissions(), fs::perms::all | fs::perms::sticky_bit);
    fs::path fresh = shared / "data" / "outbox";
    Files::createPrivateDirectory(fresh.string());
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_all);
    fs::remove_all(shared);
}
