#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vocaby {

// The parts of RFC 6455 the push channel needs: the opening handshake, and
// frames in both directions (clients mask theirs, servers do not).
class WebSocket
{
public:
    enum class Opcode : std::uint8_t {
        Continuation = 0x0,
        Text = 0x1,
        Binary = 0x2,
        Close = 0x8,
        Ping = 0x9,
        Pong = 0xA
    };

    // An HTTP/1.1 request head up to its blank line. Header names are lower case.
    struct Request
    {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers;
        std::string header(const std::string &lowerName) const;
    };
    // Parses the head in `buffer`; none while the blank line has not arrived.
    // Sets `bad` when the head cannot be a request. `consumed` is the head's length.
    static std::optional<Request> parseRequest(std::string_view buffer, std::size_t &consumed, bool &bad);
    // Whether the request asks for a WebSocket of version 13.
    static bool isUpgrade(const Request &request);
    // Sec-WebSocket-Accept for a Sec-WebSocket-Key.
    static std::string acceptKey(const std::string &key);
    static std::string switchingProtocols(const std::string &key);
    // A complete HTTP reply that refuses the handshake and closes.
    static std::string refusal(int status, const std::string &reason);

    struct Frame
    {
        bool fin = true;
        Opcode opcode = Opcode::Text;
        std::string payload;
    };
    enum class Parse { Incomplete, Done, Bad, TooLarge };
    // Reads one frame from the start of `buffer`. A server requires masked frames
    // (`requireMask`), a client unmasked ones.
    static Parse parseFrame(std::string_view buffer, bool requireMask, std::size_t maxPayload, Frame &frame,
                            std::size_t &consumed);
    // Encodes a frame; `mask` (4 bytes) masks it as a client must.
    static std::string encodeFrame(Opcode opcode, std::string_view payload, std::optional<std::uint32_t> mask = {});
    // A close frame with a status code.
    static std::string closeFrame(std::uint16_t code);
};

} // namespace vocaby
