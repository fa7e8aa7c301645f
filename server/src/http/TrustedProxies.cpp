/*
 * Parses the trusted proxy list into address ranges and uses them to choose a request's client
 * address. Every address, IPv4 or IPv6, is held as 16 bytes, with IPv4 in its mapped form. That
 * way one prefix comparison serves both families and one spelling comes back out.
 */
#include "http/TrustedProxies.h"

#include "util/Text.h"

#include <arpa/inet.h>

#include <cstring>

namespace vocaby {
namespace {

std::vector<std::string> split(const std::string &text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        // Each item is trimmed and empty items are kept, so "a,,b," gives "a", "", "b", "".
        items.push_back(Text::trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

} // namespace

std::optional<TrustedProxies::Bytes> TrustedProxies::address(const std::string &text)
{
    Bytes bytes{};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        // IPv4 is stored as ten zero bytes, two 0xFF bytes, then its four address bytes.
        bytes[10] = bytes[11] = 0xFF;
        std::memcpy(bytes.data() + 12, &v4, 4);
        return bytes;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        std::memcpy(bytes.data(), &v6, 16);
        return bytes;
    }
    return std::nullopt;
}

std::string TrustedProxies::spelled(const Bytes &bytes)
{
    static const std::uint8_t mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    char text[INET6_ADDRSTRLEN] = {};
    if (std::memcmp(bytes.data(), mapped, sizeof mapped) == 0)
        inet_ntop(AF_INET, bytes.data() + 12, text, sizeof text);
    else
        inet_ntop(AF_INET6, bytes.data(), text, sizeof text);
    return text;
}

std::optional<std::string> TrustedProxies::parse(const std::string &list, TrustedProxies &out)
{
    std::vector<Range> ranges;
    for (const std::string &item : split(list)) {
        if (item.empty())
            continue;
        std::size_t slash = item.find('/');
        auto bytes = address(item.substr(0, slash));
        if (!bytes)
            return "not an IP address: " + item;
        bool v4 = item.find(':') == std::string::npos;
        int bits = 128;
        if (slash != std::string::npos) {
            std::string prefix = item.substr(slash + 1);
            int most = v4 ? 32 : 128;
            // Limiting the prefix to three digits keeps std::stoi from overflowing before the
            // range check.
            if (prefix.empty() || prefix.size() > 3 || prefix.find_first_not_of("0123456789") != std::string::npos
                || std::stoi(prefix) > most)
                return "not a prefix length from 0 to " + std::to_string(most) + ": " + item;
            bits = std::stoi(prefix) + (v4 ? 96 : 0);
        }
        ranges.push_back({*bytes, bits});
    }
    // out is replaced only when the whole list parses; after an error it keeps its earlier ranges.
    out.ranges_ = std::move(ranges);
    return std::nullopt;
}

bool TrustedProxies::trusts(const Bytes &bytes) const
{
    for (const Range &range : ranges_) {
        // Whole bytes are compared first, then the leading bits of the next byte. An IPv4 /9 is
        // 105 bits: 13 whole bytes and mask 0x80. When rest is 0, the partial byte is never read,
        // so a /128 never indexes past the array.
        int whole = range.bits / 8, rest = range.bits % 8;
        if (std::memcmp(bytes.data(), range.bytes.data(), static_cast<std::size_t>(whole)) != 0)
            continue;
        std::uint8_t mask = static_cast<std::uint8_t>(0xFF00 >> rest);
        if (rest == 0 || (bytes[whole] & mask) == (range.bytes[whole] & mask))
            return true;
    }
    return false;
}

std::string TrustedProxies::clientAddress(const std::string &peer, const std::vector<std::string> &forwardedFor) const
{
    auto peerBytes = address(peer);
    // A peer that is not an IP address is returned exactly as given.
    if (!peerBytes)
        return peer;
    if (!trusts(*peerBytes) || forwardedFor.empty())
        return spelled(*peerBytes);
    // Only the last comma-separated item of the last header value is taken; an unparseable one
    // falls back to the peer.
    auto client = address(split(forwardedFor.back()).back());
    return spelled(client ? *client : *peerBytes);
}

} // namespace vocaby
