#pragma once
#include <string>
#include <string_view>

namespace vocaby {

// Host names and addresses as they appear in options and URLs.
class HostName
{
public:
    // True when the host can only be reached from this machine: "localhost",
    // 127.0.0.0/8, ::1 and IPv4-mapped 127.x (IPv6 may be given in brackets).
    // Names other than "localhost" count as reachable from elsewhere.
    static bool isLoopback(std::string_view host);
    // The host of an http(s) address ("https://[::1]:8/x" gives "::1"); empty when there is none.
    static std::string ofUrl(std::string_view url);
};

} // namespace vocaby
