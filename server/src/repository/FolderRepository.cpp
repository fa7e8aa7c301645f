#include "repository/FolderRepository.h"

#include "repository/SetRepository.h"

namespace vocaby {
namespace {

const char *kSelect = "SELECT f.id, f.user_id, u.email, f.title, f.description, f.image "
                      "FROM folders f JOIN users u ON u.id = f.user_id";

Folder fromRow(const Row &row)
{
    Folder f;
    f.id = row.text(0);
    f.userId = row.text(1);
    f.ownerEmail = row.text(2);
    f.title = row.text(3);
    f.description = row.text(4);
    f.image = row.text(5);
    return f;
}

} // namespace

void FolderRepository::fillSets(Folder &folder)
{
    SetRepository sets(tx_);
    SetRepository::Filter filter;
    filter.folderId = folder.id;
    PageRequest all;
    all.pageSize = PageRequest::maxPageSize;
    folder.setModels = sets.list(filter, all);
    folder.setIds.clear();
    for (const WordSet &s : folder.setModels)
        folder.setIds.push_back(s.id);
}

std::optional<Folder> FolderRepository::find(const std::string &id)
{
    auto row = tx_.queryOne(std::string(kSelect) + " WHERE f.id = ?", {id});
    if (!row)
        return std::nullopt;
    Folder folder = fromRow(*row);
    fillSets(folder);
    return folder;
}

std::vector<Folder> FolderRepository::listByOwner(const std::string &userId, const PageRequest &page)
{
    std::string column = page.orderBy == "title" ? "f.title" : "f.id";
    std::string direction = page.orderReverse ? " DESC" : " ASC";
    std::vector<Folder> folders;
    for (const Row &row : tx_.query(std::string(kSelect) + " WHERE f.user_id = ? ORDER BY " + column + direction
                                        + ", f.id" + direction + " LIMIT ? OFFSET ?",
                                    {userId, page.pageSize, page.offset()})) {
        folders.push_back(fromRow(row));
        fillSets(folders.back());
    }
    return folders;
}

std::int64_t FolderRepository::countByOwner(const std::string &userId)
{
    return tx_.queryCount("SELECT COUNT(*) FROM folders WHERE user_id = ?", {userId});
}

void FolderRepository::insert(const Folder &f, std::int64_t now)
{
    tx_.execute("INSERT INTO folders (id, user_id, title, description, image, created_at) VALUES (?, ?, ?, ?, ?, ?)",
                {f.id, f.userId, f.title, f.description, f.image, now});
}

void FolderRepository::update(const Folder &f)
{
    tx_.execute("UPDATE folders SET title = ?, description = ?, image = ? WHERE id = ?",
                {f.title, f.description, f.image, f.id});
}

void FolderRepository::remove(const std::string &id)
{
    tx_.execute("DELETE FROM folders WHERE id = ?", {id});
}

void FolderRepository::addSet(const std::string &folderId, const std::string &setId, std::int64_t now)
{
    tx_.execute("INSERT INTO folder_sets (folder_id, set_id, added_at) VALUES (?, ?, ?) "
                "ON CONFLICT (folder_id, set_id) DO NOTHING",
                {folderId, setId, now});
}

void FolderRepository::removeSet(const std::string &folderId, const std::string &setId)
{
    tx_.execute("DELETE FROM folder_sets WHERE folder_id = ? AND set_id = ?", {folderId, setId});
}

void FolderRepository::replaceSets(const std::string &folderId, const std::vector<std::string> &setIds,
                                   std::int64_t now)
{
    std::vector<std::string> keep = setIds;
    for (const Row &row : tx_.query("SELECT set_id FROM folder_sets WHERE folder_id = ?", {folderId})) {
        bool wanted = false;
        for (const auto &id : keep)
            wanted = wanted || id == row.text(0);
        if (!wanted)
            removeSet(folderId, row.text(0));
    }
    for (const auto &id : keep)
        addSet(folderId, id, now);
}

} // namespace vocaby
