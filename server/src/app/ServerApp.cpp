/*
 * Builds and runs the server from its options. start() runs in a fixed order: crypto and clock,
 * the private data folder and client token, the database with its migrations, the services that
 * share that one database, the push channel, and last the HTTP server, whose bound port may fill
 * in the public address. Any failure to bind throws. run() keeps the push hub alive exactly as
 * long as the HTTP server runs, and stop(), callable from another thread, ends that run.
 */
#include "app/ServerApp.h"

#include "config/ClientToken.h"
#include "http/ApiContext.h"
#include "http/HttpServer.h"
#include "push/PushHub.h"
#include "mail/Mailer.h"
#include "repository/Database.h"
#include "repository/Migrations.h"
#include "services/AccountDataService.h"
#include "services/AccountService.h"
#include "services/AttemptLimiter.h"
#include "services/ExamService.h"
#include "services/FlashcardService.h"
#include "services/FolderService.h"
#include "services/IdentityTokenVerifier.h"
#include "services/LanguageModel.h"
#include "services/PictureService.h"
#include "services/PushService.h"
#include "services/ReviewService.h"
#include "services/SessionService.h"
#include "services/SetService.h"
#include "services/StatisticsService.h"
#include "services/WordService.h"
#include "util/Clock.h"
#include "util/Crypto.h"
#include "util/Files.h"
#include "util/Log.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <thread>

namespace vocaby {
namespace {

// SQLite's readers are in this process: one per request thread. PostgreSQL's backends are
// processes that want a core each while they run: past a few per core they only queue for
// the cores, and with them every request. (At 32 connections on two cores with the database
// on the same machine, 50 connections gave a p99 of 5 s and timed-out sign-ins; 8 gave
// 0.45 s and none, for about a sixth fewer requests a second.)
std::size_t databaseConnections(const Options &options)
{
    // An explicit connection count always wins over the computed one.
    if (options.dbConnections)
        return options.dbConnections;
    // One connection per request thread plus two.
    const std::size_t perThread = options.threads + 2;
    // SQLite readers are threads of this process, so no core limit applies: 32 threads give 34.
    if (options.db.rfind("sqlite:", 0) == 0)
        return perThread;
    // hardware_concurrency() may report 0, so at least one core is assumed.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // With 32 threads on 2 cores: min(34, max(8, 8)) gives 8; on 16 cores it gives min(34, 64), so
    // 34.
    return std::min(perThread, std::max<std::size_t>(8, 4 * cores));
}

std::string hostForUrl(const std::string &host)
{
    // An IPv6 host such as "::1" needs brackets in a URL, giving "[::1]".
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

} // namespace

ServerApp::ServerApp(Options options)
    : options_(std::move(options))
{}

ServerApp::~ServerApp() = default;

int ServerApp::start()
{
    // Set up first, since the token, sessions and accounts built below may use it.
    Crypto::init();
    // Switched before any service is built, so every time read afterwards comes from the test
    // clock.
    if (!options_.testClock.empty()) {
        Clock::useTestClock(options_.testClock);
        Log::info("vocaby", "the time is read from " + options_.testClock + " (--test-clock, for tests only)");
    }
    Files::createPrivateDirectory(options_.dataDir);
    std::string clientToken = ClientToken::loadOrCreate(options_.clientTokenFile);

    // The schema is brought up to date before any service is built on the database.
    db_ = Database::open(options_.db, databaseConnections(options_));
    int version = Migrations::apply(*db_);
    Log::info("vocaby.store", db_->describe() + " at schema version " + std::to_string(version));

    verifier_ = std::make_unique<IdentityTokenVerifier>(options_.firebaseProject, options_.firebaseJwks);
    // The verifier is built either way; the account service gets it even when social sign-in is
    // off.
    if (!verifier_->configured())
        Log::info("vocaby.auth", "social sign-in is off (no --firebase-project / --firebase-jwks)");
    mailer_ = Mailer::create(options_.mailOutbox, options_.smtp);
    sessions_ = std::make_unique<SessionService>(*db_, clientToken);
    accounts_ = std::make_unique<AccountService>(*db_, *sessions_, *mailer_, *verifier_,
                                                 AccountService::Links{options_.publicUrl, options_.mailFrom},
                                                 options_.activateAccounts);
    if (options_.activateAccounts)
        Log::info("vocaby.auth", "new accounts are active at once; no activation mails are sent");
    else if (options_.smtp.empty())
        Log::info("vocaby.mail", "no --smtp: account mails are written to " + options_.mailOutbox);
    attempts_ = std::make_unique<AttemptLimiter>(*db_);
    accountData_ = std::make_unique<AccountDataService>(*db_, *attempts_);
    sets_ = std::make_unique<SetService>(*db_);
    folders_ = std::make_unique<FolderService>(*db_);
    words_ = std::make_unique<WordService>(*db_);
    review_ = std::make_unique<ReviewService>(*db_);
    flashcards_ = std::make_unique<FlashcardService>(*db_, *review_);
    statistics_ = std::make_unique<StatisticsService>(*db_);
    pictures_ = std::make_unique<PictureService>(*db_);
    // Without an address the language model stays null, and the exam and API context receive a
    // null pointer.
    if (!options_.aiUrl.empty()) {
        languageModel_ = std::make_unique<LanguageModel>(
            LanguageModel::Settings{options_.aiUrl, options_.aiModel, options_.aiKey, options_.aiTimeoutSeconds});
        Log::info("vocaby.ai", "language model: " + languageModel_->describe() + ", the offline engine when it fails");
    }
    exams_ = std::make_unique<ExamService>(*db_, languageModel_.get());
    TrustedProxies proxies;
    // The result is ignored because the options were already checked when parsed.
    TrustedProxies::parse(options_.trustedProxies, proxies); // checked with the options
    context_ = std::make_unique<ApiContext>(
        ApiContext{*sessions_, *accounts_, *attempts_, *sets_, *folders_, *words_, *flashcards_, *review_, *statistics_,
                   *exams_, languageModel_.get(), options_.publicUrl, *accountData_, proxies, *pictures_});
    if (!proxies.empty())
        Log::info("vocaby.http",
                  "client addresses of requests from " + options_.trustedProxies + " are taken from X-Forwarded-For");

    push_ = std::make_unique<PushService>(*db_, options_.pushTokenRenewalSeconds);
    PushHub::Settings pushSettings;
    pushSettings.host = options_.pushHost;
    pushSettings.port = options_.pushPort;
    // Only PostgreSQL gets the database address for notifications; with SQLite it stays unset.
    if (db_->kind() == Database::Kind::Postgres)
        pushSettings.notifyDbUrl = options_.db;
    pushHub_ = std::make_unique<PushHub>(*sessions_, *push_, pushSettings);
    // Bound before the HTTP server so the push URL it reports can be handed to the HTTP settings.
    if (pushHub_->bind() <= 0)
        throw std::runtime_error("cannot listen on " + options_.pushHost + ":" + std::to_string(options_.pushPort)
                                 + " for the push channel");
    Log::info("vocaby.push",
              "push channel on " + pushHub_->url()
                  + (options_.publicPushUrl.empty() ? "" : ", told to devices as " + options_.publicPushUrl));

    HttpServer::Settings settings;
    // A public push URL, if given, replaces the bound address that devices are told.
    settings.pushUrl = options_.publicPushUrl.empty() ? pushHub_->url() : options_.publicPushUrl;
    settings.threads = options_.threads;
    settings.accessLog = options_.accessLog;
    http_ = std::make_unique<HttpServer>(*context_, settings);
    // The bound port is kept, since port 0 lets the system choose it.
    port_ = http_->bind(options_.listenHost, options_.listenPort);
    if (port_ <= 0)
        throw std::runtime_error("cannot listen on " + options_.listenHost + ":" + std::to_string(options_.listenPort));
    // An explicit public URL is left as given; otherwise the account service and the API context
    // both get the listening address.
    if (options_.publicUrl.empty()) {
        // Links in mails point at the address the server listens on (known only now for port 0).
        std::string url = "http://" + hostForUrl(options_.listenHost) + ":" + std::to_string(port_);
        accounts_->setPublicUrl(url);
        context_->publicUrl = url;
    }
    return port_;
}

bool ServerApp::run()
{
    // The push hub runs only while the HTTP server's run() blocks, and stops when it returns.
    pushHub_->start();
    bool ok = http_->run();
    pushHub_->stop();
    return ok;
}

void ServerApp::stop()
{
    // Does nothing before start() has built the HTTP server; otherwise its run() returns, which
    // also stops the push hub.
    if (http_)
        http_->stop();
}

std::string ServerApp::pushUrl() const
{
    // Empty until start() has built the push hub.
    return pushHub_ ? pushHub_->url() : std::string();
}

std::string ServerApp::apiUrl() const
{
    return "http://" + hostForUrl(options_.listenHost) + ":" + std::to_string(port_) + "/api/";
}

} // namespace vocaby
