/*
 * Declares the folder service with its input and page shapes; every operation takes the Caller,
 * and the optional input fields let one shape serve both creating and partial updates.
 */
#pragma once
#include "records/Folder.h"
#include "records/Paging.h"
#include "repository/Database.h"
#include "services/Caller.h"

namespace vocaby {

class FolderService
{
public:
    // All fields optional: on create the title is validated as required, on update only present
    // fields are applied.
    struct Input
    {
        std::optional<std::string> title;
        std::optional<std::string> image;
        std::optional<std::string> description;
        // Checked against the caller; it is never stored in the folder.
        std::optional<std::string> email;
        std::optional<std::vector<std::string>> sets;
    };
    struct Page
    {
        std::vector<Folder> folders;
        std::int64_t total = 0;
    };

    explicit FolderService(Database &db)
        : db_(db)
    {}
    Page list(const Caller &caller, const std::optional<std::string> &email, const PageRequest &page);
    Folder get(const Caller &caller, const std::string &id);
    Folder create(const Caller &caller, const Input &input);
    Folder update(const Caller &caller, const std::string &id, const Input &input);
    Folder addSet(const Caller &caller, const std::string &folderId, const std::string &setId);
    Folder removeSet(const Caller &caller, const std::string &folderId, const std::string &setId);
    void remove(const Caller &caller, const std::string &id);

private:
    Database &db_;
};

} // namespace vocaby
