#pragma once
#include <string>

namespace vocaby {

class AccountService;
class ExamService;
class FlashcardService;
class FolderService;
class SessionService;
class SetService;
class StatisticsService;
class WordService;

// What the route groups reach: the services, and the public address of the server.
struct ApiContext {
    SessionService &sessions;
    AccountService &accounts;
    SetService &sets;
    FolderService &folders;
    WordService &words;
    FlashcardService &flashcards;
    StatisticsService &statistics;
    ExamService &exams;
    std::string publicUrl;
};

} // namespace vocaby
