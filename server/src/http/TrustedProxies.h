#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vocaby {

// The load balancers whose X-Forwarded-For is believed, as addresses or CIDR
// ranges (IPv4 or IPv6). Nothing is trusted by default: the client address is
// then always the connection's peer, whatever the request says.
//
//     TrustedProxies proxies;
//     TrustedProxies::parse("10.0.0.5, 192.168.10.0/24, ::1", proxies);  // an error text, or none
//     proxies.clientAddress(peer, xForwardedForValues);
class TrustedProxies
{
public:
    // A comma-separated list; fills `out`, or returns what is wrong with the list.
    static std::optional<std::string> parse(const std::string &list, TrustedProxies &out);
    bool empty() const { return ranges_.empty(); }
    // The address a request came from: the peer, unless the peer is trusted; then
    // the last address of the X-Forwarded-For values (in header order), the one the
    // trusted balancer added. Entries before it are whatever the client sent and are
    // never taken. A missing or malformed last entry leaves the peer as the client.
    // Addresses come back in one spelling ("::ffff:10.1.2.3" as "10.1.2.3").
    std::string clientAddress(const std::string &peer, const std::vector<std::string> &forwardedFor) const;

private:
    using Bytes = std::array<std::uint8_t, 16>; // IPv4 as its IPv4-mapped IPv6 form
    struct Range
    {
        Bytes bytes;
        int bits;
    };
    static std::optional<Bytes> address(const std::string &text);
    static std::string spelled(const Bytes &bytes);
    bool trusts(const Bytes &bytes) const;
    std::vector<Range> ranges_;
};

} // namespace vocaby
