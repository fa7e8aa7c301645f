/*
 * Declares reads and writes of the users table through one DbTransaction. The repository holds
 * only a reference to it, so the transaction must outlive the repository, and the caller opens and
 * commits it.
 */
#pragma once
#include "records/User.h"
#include "repository/Database.h"

namespace vocaby {

class UserRepository
{
public:
    explicit UserRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    void insert(const User &user);
    std::optional<User> byId(const std::string &id);
    std::optional<User> byEmail(const std::string &email);
    std::optional<User> byFirebaseUid(const std::string &uid);
    void activate(const std::string &id);
    void setPassword(const std::string &id, const std::string &hash);
    void updateProfile(const std::string &id, const std::string &name, const std::string &photoUrl);
    void linkFirebase(const std::string &id, const std::string &uid);
    void setLanguage(const std::string &id, const std::string &language);

private:
    // Selects a user by the column named in `where` equal to `value`; returns none when no row
    // matches.
    std::optional<User> one(const std::string &where, const std::string &value);
    DbTransaction &tx_;
};

} // namespace vocaby
