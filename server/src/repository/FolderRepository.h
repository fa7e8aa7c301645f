#pragma once
#include "records/Folder.h"
#include "records/Paging.h"
#include "repository/Database.h"

namespace vocaby {

class FolderRepository
{
public:
    explicit FolderRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    // A folder with its set identifiers and set records.
    std::optional<Folder> find(const std::string &id);
    std::vector<Folder> listByOwner(const std::string &userId, const PageRequest &page);
    std::int64_t countByOwner(const std::string &userId);
    void insert(const Folder &folder, std::int64_t now);
    void update(const Folder &folder);
    void remove(const std::string &id);
    void addSet(const std::string &folderId, const std::string &setId, std::int64_t now);
    void removeSet(const std::string &folderId, const std::string &setId);
    void replaceSets(const std::string &folderId, const std::vector<std::string> &setIds, std::int64_t now);

private:
    void fillSets(Folder &folder);
    DbTransaction &tx_;
};

} // namespace vocaby
