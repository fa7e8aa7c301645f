/*
 * Wraps libsodium for random bytes and tokens, Base64 in two alphabets, SHA-256, constant-time
 * comparison and argon2id passwords. Password hashing and verification each hold one slot of a
 * process-wide semaphore for their whole run, which caps how many run at once. init must run
 * before the other calls, as libsodium requires.
 */
#include "util/Crypto.h"

#include <sodium.h>

#include <semaphore>
#include <stdexcept>
#include <thread>

namespace vocaby {
namespace {

std::counting_semaphore<64> &hashSlots()
{
    // Slots equal the core count clamped to 2..8. For example, 16 cores give 8 slots, 4 cores give
    // 4, and an unknown count (0) gives 2. The 64 is only the semaphore's upper bound.
    static std::counting_semaphore<64> slots(
        static_cast<std::ptrdiff_t>(std::max(2u, std::min(8u, std::thread::hardware_concurrency()))));
    return slots;
}

struct SlotGuard
{
    // acquire blocks until a slot is free, and the destructor returns the slot even when hashing
    // throws.
    SlotGuard() { hashSlots().acquire(); }
    ~SlotGuard() { hashSlots().release(); }
};

} // namespace

void Crypto::init()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

std::string Crypto::randomBytes(std::size_t count)
{
    std::string out(count, '\0');
    randombytes_buf(out.data(), count);
    return out;
}

static std::string encode(std::string_view bytes, int variant)
{
    // libsodium's encoded length counts a terminating NUL, which the resize below trims by
    // measuring up to the first NUL.
    std::string out(sodium_base64_encoded_len(bytes.size(), variant), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(),
                      variant);
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

std::string Crypto::base64(std::string_view bytes)
{
    return encode(bytes, sodium_base64_VARIANT_ORIGINAL);
}

std::string Crypto::base64Url(std::string_view bytes)
{
    return encode(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

namespace {

bool decode(std::string_view text, std::string &out, int variant)
{
    // Decoded bytes never outnumber the text's characters, so a buffer that size suffices; resize
    // then keeps just the decoded count.
    out.assign(text.size(), '\0');
    std::size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &length, nullptr, variant)
        != 0)
        return false;
    out.resize(length);
    return true;
}

} // namespace

bool Crypto::base64UrlDecode(std::string_view text, std::string &out)
{
    return decode(text, out, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

bool Crypto::base64Decode(std::string_view text, std::string &out)
{
    return decode(text, out, sodium_base64_VARIANT_ORIGINAL);
}

std::string Crypto::randomToken(std::size_t bytes)
{
    return base64Url(randomBytes(bytes));
}

std::string Crypto::sha256Hex(std::string_view data)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char *>(data.data()), data.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

bool Crypto::constantTimeEquals(std::string_view a, std::string_view b)
{
    // A length mismatch returns at once, so only equal-length inputs are compared in constant
    // time.
    if (a.size() != b.size())
        return false;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Crypto::hashPassword(std::string_view password)
{
    SlotGuard slot;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool Crypto::verifyPassword(std::string_view hash, std::string_view password)
{
    // A stored hash must fit in crypto_pwhash_STRBYTES together with its NUL. The string copy
    // supplies that NUL for the C call.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    std::string terminated(hash);
    SlotGuard slot;
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

void Crypto::burnPasswordCheck(std::string_view password)
{
    // The fixed hash is made once, on the first call. The verification result is thrown away,
    // since only the time spent matters.
    static const std::string fixed = hashPassword("vocaby-no-such-account");
    (void)verifyPassword(fixed, password);
}

} // namespace vocaby
