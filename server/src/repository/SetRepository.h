#pragma once
#include "records/Paging.h"
#include "records/WordSet.h"
#include "repository/Database.h"

namespace vocaby {

class SetRepository
{
public:
    struct Filter
    {
        std::optional<std::string> ownerId;
        std::optional<bool> isPublic;
        std::optional<std::string> from;
        std::optional<std::string> to;
        std::optional<std::string> folderId;
    };
    // Who may see a set: its owner, and everybody when it is public.
    struct Access
    {
        std::string userId;
        bool isPublic = false;
    };
    explicit SetRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    std::optional<WordSet> find(const std::string &id);
    // A set's owner and visibility alone (find also counts its words and answers).
    std::optional<Access> access(const std::string &id);
    std::vector<WordSet> list(const Filter &filter, const PageRequest &page);
    std::int64_t count(const Filter &filter);
    void insert(const WordSet &set, std::int64_t now);
    void update(const WordSet &set);
    void remove(const std::string &id);
    // Column used for an "orderBy" value; none when the value is not sortable.
    static std::optional<std::string> orderColumn(const std::string &orderBy);

private:
    std::string where(const Filter &filter, SqlParams &params) const;
    void fillFolders(std::vector<WordSet> &sets);
    static WordSet fromRow(const Row &row);
    DbTransaction &tx_;
};

} // namespace vocaby
