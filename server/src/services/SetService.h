/*
 * Declares the operations on word sets for the Caller who asks. They are a list filtered by Query
 * and cut by a PageRequest into a Page, plus fetch, create, update and removal by id, and a copy
 * that may name an email.
 */
#pragma once
#include "records/Paging.h"
#include "records/WordSet.h"
#include "repository/Database.h"
#include "services/Caller.h"

namespace vocaby {

class SetService
{
public:
    struct Query
    {
        std::optional<std::string> email;
        std::optional<bool> isPublic;
        std::optional<std::string> from;
        std::optional<std::string> to;
    };
    // Members that were sent; a missing member keeps its stored value on update.
    struct Input
    {
        std::optional<std::string> title;
        std::optional<std::string> description;
        std::optional<std::string> email;
        std::optional<std::string> from;
        std::optional<std::string> to;
        std::optional<bool> isPublic;
        std::optional<std::string> folder;
    };
    struct Page
    {
        std::vector<WordSet> sets;
        std::int64_t total = 0;
    };

    explicit SetService(Database &db)
        : db_(db)
    {}
    Page list(const Caller &caller, const Query &query, const PageRequest &page);
    WordSet get(const Caller &caller, const std::string &id);
    WordSet create(const Caller &caller, const Input &input);
    WordSet update(const Caller &caller, const std::string &id, const Input &input);
    void remove(const Caller &caller, const std::string &id);
    WordSet copy(const Caller &caller, const std::string &id, const std::optional<std::string> &email);

private:
    // Held by reference, so the Database passed to the constructor has to outlive the service.
    Database &db_;
};

} // namespace vocaby
