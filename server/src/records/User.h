/*
 * An account record: id, lower-cased email, profile fields, an optional password hash, an optional
 * firebaseUid, an activation flag, a language and a creation time.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vocaby {

struct User
{
    std::string id;
    std::string email; // stored lower-cased
    std::string name;
    std::string photoUrl;
    std::optional<std::string> passwordHash; // none for social-only accounts
    bool active = false;
    std::optional<std::string> firebaseUid;
    std::string language = "en";
    std::int64_t createdAt = 0;
};

} // namespace vocaby
