#pragma once
#include "http/TrustedProxies.h"

#include <string>

namespace vocaby {

class AccountDataService;
class AccountService;
class AttemptLimiter;
class ExamService;
class FlashcardService;
class FolderService;
class LanguageModel;
class PictureService;
class ReviewService;
class SessionService;
class SetService;
class StatisticsService;
class WordService;

// What the route groups reach: the services, the optional language model, and the
// public address of the server and the load balancers it trusts.
struct ApiContext
{
    SessionService &sessions;
    AccountService &accounts;
    AttemptLimiter &attempts;
    SetService &sets;
    FolderService &folders;
    WordService &words;
    FlashcardService &flashcards;
    ReviewService &review;
    StatisticsService &statistics;
    ExamService &exams;
    const LanguageModel *languageModel; // none: the offline engine answers alone
    std::string publicUrl;
    AccountDataService &accountData;
    TrustedProxies trustedProxies;
    PictureService &pictures;
};

} // namespace vocaby
