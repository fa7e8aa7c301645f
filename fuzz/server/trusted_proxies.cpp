// The client address of a request behind a load balancer (TrustedProxies): the
// --trusted-proxy list, the connection's peer and the X-Forwarded-For values a
// request brings. The input's first line is the list, the second the peer, each
// further line one X-Forwarded-For header. Every address an accepted list names
// (alone or as a range's start) must be trusted; the address given back is the
// peer as it came (when it is no address), else an address in one spelling that
// reads back as itself; and the header is believed only from a trusted peer.
#include "http/TrustedProxies.h"
#include "support/Check.h"
#include "support/Lines.h"
#include "util/Text.h"

#include <string>
#include <vector>

using vocaby::TrustedProxies;
using vocaby::fuzz::check;
using vocaby::fuzz::lines;

namespace {

// The address as the server writes it, when `text` is one.
bool oneSpelling(const std::string &text)
{
    TrustedProxies itself;
    return !TrustedProxies::parse(text, itself) && !itself.empty()
        && itself.clientAddress(text, {}) == text; // an address given back untouched is in its own spelling
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> in = lines(std::string(reinterpret_cast<const char *>(data), size));
    TrustedProxies proxies;
    if (TrustedProxies::parse(in[0], proxies))
        return 0;
    std::size_t start = 0;
    for (std::size_t comma = 0; comma != std::string::npos; start = comma + 1) {
        comma = in[0].find(',', start);
        std::string item = vocaby::Text::trim(in[0].substr(start, comma == std::string::npos ? comma : comma - start));
        std::string first = item.substr(0, item.find('/'));
        if (!item.empty())
            check(proxies.clientAddress(first, {"198.51.100.7"}) == "198.51.100.7",
                  "each address of the list is trusted");
    }
    if (in.size() < 2)
        return 0;
    const std::string &peer = in[1];
    const std::vector<std::string> forwardedFor(in.begin() + 2, in.end());

    const std::string client = proxies.clientAddress(peer, forwardedFor);
    const std::string direct = proxies.clientAddress(peer, {});
    check(client == direct || oneSpelling(client), "the client is the peer or a well-spelled address");
    if (client != direct)
        check(!proxies.empty(), "X-Forwarded-For is believed only from a trusted peer");
    check(TrustedProxies().clientAddress(peer, forwardedFor) == direct, "with nothing trusted the header is ignored");
    if (direct != peer)
        check(oneSpelling(direct), "a peer address is given back in one spelling");
    return 0;
}
