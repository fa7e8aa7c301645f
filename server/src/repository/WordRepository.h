#pragma once
#include "records/Paging.h"
#include "records/Word.h"
#include "records/WordView.h"
#include "repository/Database.h"

namespace vocaby {

class WordRepository
{
public:
    explicit WordRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    std::optional<Word> find(const std::string &id);
    // Words of one set, or of every set of a user when setId is none.
    std::vector<Word> list(const std::optional<std::string> &setId, const std::string &userId, const PageRequest &page);
    // The same page, each word visited as it is read (no copies).
    void eachInList(const std::optional<std::string> &setId, const std::string &userId, const PageRequest &page,
                    const std::function<void(const WordView &)> &visit);
    std::int64_t count(const std::optional<std::string> &setId, const std::string &userId);
    // One page of the user's words whose word or meaning contains the folded needle, in the
    // order of their ids, and the number of all matches. Needles of three or more characters
    // are looked up in the trigram index (migration 6) where that reads fewer rows than the
    // user's words; shorter ones, and very common ones, scan the user's words.
    std::vector<Word> search(Database::Kind kind, const std::string &userId, const std::string &foldedNeedle,
                             const PageRequest &page, std::int64_t &total);
    // What public sets give for a word (folded, in any of `foldedForms`) from one
    // language to another, read both ways (a word of a set from `to` to `from` is
    // found by its meaning): each text with the number of learners who give it,
    // the most given first.
    std::vector<std::pair<std::string, std::int64_t>> publicMeanings(const std::vector<std::string> &foldedForms,
                                                                     const std::string &from, const std::string &to);
    void insert(const Word &word, std::int64_t now);
    void update(const Word &word);
    void remove(const std::string &id);
    static bool isSortable(const std::string &orderBy);

private:
    // SQLite: candidates of the trigram index for an FTS5 phrase, counted up to a cap.
    std::int64_t textIndexCandidates(const std::string &phrase);
    // SQLite: whether reading that many candidates costs less than scanning the user's words.
    bool textIndexPays(const std::string &userId, std::int64_t candidates);

    DbTransaction &tx_;
};

} // namespace vocaby
