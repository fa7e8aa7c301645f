#pragma once
#include "config/Options.h"

#include <memory>

namespace vocaby {

class Database;
class HttpServer;
class Mailer;
class IdentityTokenVerifier;
class SessionService;
class AccountService;
class AccountDataService;
class AttemptLimiter;
class SetService;
class FolderService;
class WordService;
class FlashcardService;
class ReviewService;
class StatisticsService;
class PictureService;
class ExamService;
class LanguageModel;
struct ApiContext;
class PushService;
class PushHub;

// Wires storage, mail, services and the HTTP front from the options.
class ServerApp
{
public:
    explicit ServerApp(Options options);
    ~ServerApp();
    // Opens the data folder and database, applies migrations and binds the address.
    // Returns the bound port; throws on failure.
    int start();
    // Serves until stop(); returns false when serving failed.
    bool run();
    void stop();
    // http://HOST:PORT/api/
    std::string apiUrl() const;
    // ws://HOST:PORT/push
    std::string pushUrl() const;

private:
    Options options_;
    int port_ = 0;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Mailer> mailer_;
    std::unique_ptr<IdentityTokenVerifier> verifier_;
    std::unique_ptr<SessionService> sessions_;
    std::unique_ptr<AccountService> accounts_;
    std::unique_ptr<AttemptLimiter> attempts_;
    std::unique_ptr<AccountDataService> accountData_;
    std::unique_ptr<SetService> sets_;
    std::unique_ptr<FolderService> folders_;
    std::unique_ptr<WordService> words_;
    std::unique_ptr<ReviewService> review_;
    std::unique_ptr<FlashcardService> flashcards_;
    std::unique_ptr<StatisticsService> statistics_;
    std::unique_ptr<PictureService> pictures_;
    std::unique_ptr<LanguageModel> languageModel_;
    std::unique_ptr<ExamService> exams_;
    std::unique_ptr<ApiContext> context_;
    std::unique_ptr<PushService> push_;
    std::unique_ptr<PushHub> pushHub_;
    std::unique_ptr<HttpServer> http_;
};

} // namespace vocaby
