/*
 * Builds 12-byte identifiers and prints them as 24 lower-case hex digits. The bytes are a
 * big-endian seconds value, then five random bytes chosen once per process, then a 24-bit counter
 * that starts at a random value and goes up by one per identifier. The process bytes and the
 * counter live in one lazily built ProcessPart that every call shares. isValid accepts hex in
 * either case, and timestamp reads the seconds back from the first eight digits.
 */
#include "util/ObjectId.h"

#include <sodium.h>

#include <atomic>
#include <chrono>
#include <cstdio>

namespace vocaby {
namespace {

struct ProcessPart
{
    unsigned char bytes[5];
    std::atomic<std::uint32_t> counter;
    ProcessPart()
    {
        if (sodium_init() < 0)
            std::abort();
        randombytes_buf(bytes, sizeof bytes);
        // The start is random and below 0xFFFFFF; the counter can later pass 24 bits because
        // callers keep only the low 24 bits.
        counter = randombytes_uniform(0xFFFFFF);
    }
};

ProcessPart &processPart()
{
    // A function-local static is built once, on first use, and the language makes that
    // initialisation thread-safe.
    static ProcessPart part;
    return part;
}

} // namespace

std::string ObjectId::generate()
{
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return generateAt(static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
}

std::string ObjectId::generateAt(std::uint32_t seconds)
{
    ProcessPart &part = processPart();
    // fetch_add gives concurrent callers different counts, and the mask wraps them. For example, a
    // counter of 0x1000000 yields count 0, so counts repeat after 16,777,216 identifiers.
    std::uint32_t count = part.counter.fetch_add(1) & 0xFFFFFF;
    unsigned char raw[12] = {static_cast<unsigned char>(seconds >> 24),
                             static_cast<unsigned char>(seconds >> 16),
                             static_cast<unsigned char>(seconds >> 8),
                             static_cast<unsigned char>(seconds),
                             part.bytes[0],
                             part.bytes[1],
                             part.bytes[2],
                             part.bytes[3],
                             part.bytes[4],
                             static_cast<unsigned char>(count >> 16),
                             static_cast<unsigned char>(count >> 8),
                             static_cast<unsigned char>(count)};
    static const char digits[] = "0123456789abcdef";
    std::string out(24, '0');
    for (int i = 0; i < 12; ++i) {
        // The high nibble comes first, so the byte 0xA7 becomes "a7".
        out[2 * i] = digits[raw[i] >> 4];
        out[2 * i + 1] = digits[raw[i] & 0xF];
    }
    return out;
}

bool ObjectId::isValid(std::string_view text)
{
    if (text.size() != 24)
        return false;
    for (char c : text) {
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return false;
    }
    return true;
}

std::uint32_t ObjectId::timestamp(std::string_view text)
{
    if (!isValid(text))
        return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < 8; ++i) {
        char c = text[i];
        // Setting bit 0x20 lower-cases letters, so 'A' and 'a' both give 10. For example, text
        // starting "0000003c" yields 60.
        int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

} // namespace vocaby
