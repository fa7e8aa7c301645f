#pragma once
#include <string>
#include <string_view>

namespace vocaby {

// Thin wrappers over libsodium for random tokens, hashing and passwords.
class Crypto
{
public:
    static void init();
    static std::string randomBytes(std::size_t count);
    static std::string base64(std::string_view bytes);    // standard alphabet, padded
    static std::string base64Url(std::string_view bytes); // URL-safe, unpadded
    static bool base64UrlDecode(std::string_view text, std::string &out);
    static bool base64Decode(std::string_view text, std::string &out); // standard alphabet, padded
    // A random token of `bytes` random bytes in URL-safe Base64.
    static std::string randomToken(std::size_t bytes = 32);
    static std::string sha256Hex(std::string_view data);
    static bool constantTimeEquals(std::string_view a, std::string_view b);

    // argon2id; hashing is bounded in parallel so memory stays predictable.
    static std::string hashPassword(std::string_view password);
    static bool verifyPassword(std::string_view hash, std::string_view password);
    // Runs one verification against a fixed hash so unknown accounts cost the same time.
    static void burnPasswordCheck(std::string_view password);
};

} // namespace vocaby
