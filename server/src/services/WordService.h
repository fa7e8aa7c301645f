#pragma once
#include "records/Paging.h"
#include "records/Word.h"
#include "repository/Database.h"
#include "services/Caller.h"

namespace vocaby {

class WordService {
public:
    struct Input {
        std::optional<std::string> word;
        std::optional<std::string> meaning;
        std::optional<std::string> setId;
        std::optional<std::string> from;
        std::optional<std::string> to;
        std::optional<std::string> image;
    };
    struct Page {
        std::vector<Word> words;
        std::int64_t total = 0;
    };

    explicit WordService(Database &db) : db_(db) {}
    // The words of a readable set, or all the caller's words without a set.
    Page list(const Caller &caller, const std::optional<std::string> &setId, const PageRequest &page);
    Word get(const Caller &caller, const std::string &id);
    Word create(const Caller &caller, const Input &input);
    Word update(const Caller &caller, const std::string &id, const Input &input);
    void remove(const Caller &caller, const std::string &id);
    Page search(const Caller &caller, const std::optional<std::string> &email, const std::string &text,
                const PageRequest &page);

    // What learners' public sets give for a word from one language to another
    // (catalogue codes), in any of its folded forms, the most given first.
    std::vector<std::string> publicMeanings(const std::vector<std::string> &foldedForms, const std::string &from,
                                            const std::string &to);

    static constexpr std::size_t searchMax = 200;

private:
    Database &db_;
};

} // namespace vocaby
