// The push channel's WebSocket reading: the opening handshake's head and the
// frames after it, as PushHub reads them from a device (masked) and as a client
// reads the server's (unmasked). The first byte picks which; the rest is what
// arrived on the socket. A frame read back from its own encoding must give the
// same message.
#include "push/WebSocket.h"
#include "support/Check.h"

#include <string>

using vocaby::WebSocket;
using vocaby::fuzz::check;

namespace {

constexpr std::size_t kMaxPayload = 64 * 1024;

void handshake(std::string_view in)
{
    std::size_t consumed = 0;
    bool bad = false;
    auto request = WebSocket::parseRequest(in, consumed, bad);
    if (!request)
        return;
    check(!bad && consumed <= in.size(), "a parsed head lies within what arrived");
    if (WebSocket::isUpgrade(*request))
        check(!WebSocket::switchingProtocols(request->header("sec-websocket-key")).empty(), "an answer");
}

void frames(std::string_view in, bool requireMask)
{
    while (!in.empty()) {
        WebSocket::Frame frame;
        std::size_t consumed = 0;
        auto result = WebSocket::parseFrame(in, requireMask, kMaxPayload, frame, consumed);
        if (result != WebSocket::Parse::Done)
            return;
        check(consumed > 0 && consumed <= in.size(), "a frame lies within what arrived");
        check(frame.payload.size() <= kMaxPayload, "a frame holds at most the largest payload");
        if (frame.fin) {
            std::optional<std::uint32_t> mask;
            if (requireMask)
                mask = 0x5A3C96E1u;
            std::string again = WebSocket::encodeFrame(frame.opcode, frame.payload, mask);
            WebSocket::Frame back;
            std::size_t used = 0;
            check(WebSocket::parseFrame(again, requireMask, kMaxPayload, back, used) == WebSocket::Parse::Done
                      && used == again.size() && back.payload == frame.payload && back.opcode == frame.opcode,
                  "a frame reads back from its encoding");
        }
        in.remove_prefix(consumed);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string_view in(reinterpret_cast<const char *>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0:
        handshake(in);
        break;
    case 1:
        frames(in, true);
        break;
    default:
        frames(in, false);
        break;
    }
    return 0;
}
