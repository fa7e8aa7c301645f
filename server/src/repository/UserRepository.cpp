/*
 * Maps rows of the users table to User records inside the caller's transaction. Inserts and
 * single-column updates keyed by id go through execute(). The three look-ups share one(), which
 * selects the full row by one column and converts it. The updates return nothing, so an unknown id
 * changes no row and gives no error.
 */
#include "repository/UserRepository.h"

namespace vocaby {

void UserRepository::insert(const User &u)
{
    // The column list, the placeholders and the values keep the same order.
    tx_.execute("INSERT INTO users (id, email, name, photo_url, password_hash, active, firebase_uid, language, "
                "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {u.id, u.email, u.name, u.photoUrl, u.passwordHash, u.active, u.firebaseUid, u.language, u.createdAt});
}

std::optional<User> UserRepository::one(const std::string &where, const std::string &value)
{
    // Only the column name is spliced into the SQL text; the value is bound as a parameter.
    auto row = tx_.queryOne("SELECT id, email, name, photo_url, password_hash, active, firebase_uid, language, "
                            "created_at FROM users WHERE "
                                + where + " = ?",
                            {value});
    if (!row)
        return std::nullopt;
    User u;
    u.id = row->text(0);
    u.email = row->text(1);
    u.name = row->text(2);
    u.photoUrl = row->text(3);
    // A NULL hash or Firebase uid leaves the optional empty, which callers read as "no password"
    // or "no social sign-in".
    if (!row->isNull(4))
        u.passwordHash = row->text(4);
    u.active = row->boolean(5);
    if (!row->isNull(6))
        u.firebaseUid = row->text(6);
    u.language = row->text(7);
    // If several rows match, queryOne's choice of row decides which user is returned.
    u.createdAt = row->integer(8);
    return u;
}

std::optional<User> UserRepository::byId(const std::string &id)
{
    return one("id", id);
}
std::optional<User> UserRepository::byEmail(const std::string &email)
{
    return one("email", email);
}
std::optional<User> UserRepository::byFirebaseUid(const std::string &uid)
{
    return one("firebase_uid", uid);
}

void UserRepository::activate(const std::string &id)
{
    tx_.execute("UPDATE users SET active = 1 WHERE id = ?", {id});
}

void UserRepository::setPassword(const std::string &id, const std::string &hash)
{
    tx_.execute("UPDATE users SET password_hash = ? WHERE id = ?", {hash, id});
}

void UserRepository::updateProfile(const std::string &id, const std::string &name, const std::string &photoUrl)
{
    tx_.execute("UPDATE users SET name = ?, photo_url = ? WHERE id = ?", {name, photoUrl, id});
}

void UserRepository::linkFirebase(const std::string &id, const std::string &uid)
{
    // Linking a Firebase account also activates the user.
    tx_.execute("UPDATE users SET firebase_uid = ?, active = 1 WHERE id = ?", {uid, id});
}

void UserRepository::setLanguage(const std::string &id, const std::string &language)
{
    tx_.execute("UPDATE users SET language = ? WHERE id = ?", {language, id});
}

} // namespace vocaby
