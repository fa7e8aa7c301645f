#pragma once
#include "records/Paging.h"
#include "records/Word.h"
#include "records/WordView.h"
#include "repository/Database.h"
#include "services/Caller.h"
#include "services/ServiceError.h"

#include <optional>
#include <vector>

namespace vocaby {

class WordService
{
public:
    struct Input
    {
        std::optional<std::string> word;
        std::optional<std::string> meaning;
        std::optional<std::string> setId;
        std::optional<std::string> from;
        std::optional<std::string> to;
        std::optional<std::string> image;
    };
    struct Page
    {
        std::vector<Word> words;
        std::int64_t total = 0;
    };
    // One word of createAll: what was read of it, or why it could not be read.
    struct Entry
    {
        Input input;
        std::optional<ServiceError> refusal;
    };
    // What became of one entry: the stored word, or why it was refused.
    struct Outcome
    {
        std::optional<Word> word;
        std::optional<ServiceError> refusal;
    };

    explicit WordService(Database &db)
        : db_(db)
    {}
    // The words of a readable set, or all the caller's words without a set.
    Page list(const Caller &caller, const std::optional<std::string> &setId, const PageRequest &page);
    // The same page, each word visited as it is read; returns the number of all the words.
    std::int64_t eachInList(const Caller &caller, const std::optional<std::string> &setId, const PageRequest &page,
                            const std::function<void(const WordView &)> &visit);
    Word get(const Caller &caller, const std::string &id);
    Word create(const Caller &caller, const Input &input);
    // Stores the words of one own set in the order given, in one transaction:
    // each entry is checked as create checks a word and is stored or refused
    // on its own; the set must be the caller's (404 "error.set.notfound") and
    // at most batchMax entries come at once (413 "error.body.large").
    std::vector<Outcome> createAll(const Caller &caller, const std::string &setId, const std::vector<Entry> &entries);
    Word update(const Caller &caller, const std::string &id, const Input &input);
    void remove(const Caller &caller, const std::string &id);
    Page search(const Caller &caller, const std::optional<std::string> &email, const std::string &text,
                const PageRequest &page);

    // What learners' public sets give for a word from one language to another
    // (catalogue codes), in any of its folded forms, the most given first.
    std::vector<std::string> publicMeanings(const std::vector<std::string> &foldedForms, const std::string &from,
                                            const std::string &to);

    static constexpr std::size_t searchMax = 200;
    static constexpr std::size_t batchMax = 1000;

private:
    Database &db_;
};

} // namespace vocaby
