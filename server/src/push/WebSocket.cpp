/*
 * Builds and reads the raw bytes of the push socket: the HTTP request head, the upgrade check, the
 * 101 answer or a JSON refusal, and frames in both directions. Every function is static and keeps
 * no state; callers hold the buffers, pass their start to parseRequest and parseFrame, and drop
 * `consumed` bytes once a result comes back.
 */
#include "push/WebSocket.h"

#include "util/Crypto.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cctype>

namespace vocaby {
namespace {

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trim(std::string_view s)
{
    // Only spaces and tabs are trimmed; an all-blank text gives empty. For "  ab " b is 2 and e is
    // 3, which gives "ab".
    std::size_t b = s.find_first_not_of(" \t");
    std::size_t e = s.find_last_not_of(" \t");
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

// Whether a comma-separated header value holds `token` (case-insensitive).
bool hasToken(const std::string &value, const std::string &token)
{
    // `start <= size` lets a trailing comma produce one last empty part. `token` must already be
    // lower case. For "keep-alive, Upgrade" the parts are "keep-alive" and "upgrade".
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t comma = value.find(',', start);
        // When no comma is left, comma - start wraps to a huge count and substr takes the rest of
        // the value.
        std::string part = lower(trim(std::string_view(value).substr(start, comma - start)));
        if (part == token)
            return true;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return false;
}

} // namespace

std::string WebSocket::Request::header(const std::string &lowerName) const
{
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

std::optional<WebSocket::Request> WebSocket::parseRequest(std::string_view buffer, std::size_t &consumed, bool &bad)
{
    bad = false;
    std::size_t end = buffer.find("\r\n\r\n");
    if (end == std::string_view::npos)
        return std::nullopt;
    // The head plus its four-byte blank line; any bytes after it stay in the buffer for the
    // frames.
    consumed = end + 4;
    std::string_view head = buffer.substr(0, end);
    Request request;
    std::size_t lineEnd = head.find("\r\n");
    std::string_view line = head.substr(0, lineEnd);
    std::size_t sp1 = line.find(' ');
    std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    // The request line needs two spaces and a version starting "HTTP/1.". For "GET /push HTTP/1.1"
    // sp1 is 3 and sp2 is 9, which gives the target "/push".
    if (sp2 == std::string_view::npos || line.substr(sp2 + 1).rfind("HTTP/1.", 0) != 0) {
        bad = true;
        return std::nullopt;
    }
    request.method = std::string(line.substr(0, sp1));
    request.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
    // With no header lines the position starts at the end and the loop is skipped.
    std::size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        std::size_t next = head.find("\r\n", pos);
        std::string_view field = head.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos);
        std::size_t colon = field.find(':');
        // A field with no colon, or with an empty name, makes the whole head bad.
        if (colon == std::string_view::npos || colon == 0) {
            bad = true;
            return std::nullopt;
        }
        std::string name = lower(std::string(field.substr(0, colon)));
        std::string value = trim(field.substr(colon + 1));
        auto [it, inserted] = request.headers.emplace(name, value);
        // A repeated header is joined with ", ", so hasToken sees every value given.
        if (!inserted)
            it->second += ", " + value;
        if (next == std::string_view::npos)
            break;
        pos = next + 2;
    }
    return request;
}

bool WebSocket::isUpgrade(const Request &request)
{
    // The version must be exactly "13"; the key only has to be non-empty.
    return request.method == "GET" && hasToken(request.header("upgrade"), "websocket")
        && hasToken(request.header("connection"), "upgrade") && request.header("sec-websocket-version") == "13"
        && !request.header("sec-websocket-key").empty();
}

std::string WebSocket::acceptKey(const std::string &key)
{
    // The fixed GUID of the WebSocket handshake, appended to the client's key before hashing.
    static const std::string guid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    std::string input = key + guid;
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char *>(input.data()), input.size(), digest);
    // The accept value is the base64 of the 20-byte SHA-1 digest.
    return Crypto::base64(std::string_view(reinterpret_cast<const char *>(digest), sizeof digest));
}

std::string WebSocket::switchingProtocols(const std::string &key)
{
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Accept: "
        + acceptKey(key) + "\r\n\r\n";
}

std::string WebSocket::refusal(int status, const std::string &reason)
{
    std::string body = "{\"success\":false,\"message\":\"" + reason + "\"}";
    // Any status other than 401, 404 or 503 gets the text "Bad Request".
    std::string text = status == 401 ? "Unauthorized"
        : status == 404              ? "Not Found"
        : status == 503              ? "Service Unavailable"
                                     : "Bad Request";
    return "HTTP/1.1 " + std::to_string(status) + " " + text
        + "\r\nContent-Type: application/json; charset=utf-8\r\nConnection: close\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body;
}

WebSocket::Parse WebSocket::parseFrame(std::string_view buffer, bool requireMask, std::size_t maxPayload, Frame &frame,
                                       std::size_t &consumed)
{
    if (buffer.size() < 2)
        return Parse::Incomplete;
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(buffer[i]); };
    std::uint8_t b0 = byte(0), b1 = byte(1);
    // Any of the three reserved bits set means an extension the handshake never agreed to.
    if (b0 & 0x70)
        return Parse::Bad; // no extensions were agreed
    std::uint8_t op = b0 & 0x0F;
    // The opcode's high bit marks a control frame; only opcodes 0 to 2 and 8 to A are accepted.
    bool control = op & 0x8;
    if (!(op <= 0x2 || (op >= 0x8 && op <= 0xA)))
        return Parse::Bad;
    bool masked = b1 & 0x80;
    // Masking must match `requireMask` exactly, in both directions.
    if (masked != requireMask)
        return Parse::Bad;
    std::uint64_t length = b1 & 0x7F;
    std::size_t pos = 2;
    // 126 means a 16-bit big-endian length follows. For the bytes 0x01 0x00 that is 256, and pos
    // becomes 4.
    if (length == 126) {
        if (buffer.size() < 4)
            return Parse::Incomplete;
        length = (std::uint64_t(byte(2)) << 8) | byte(3);
        pos = 4;
    } else if (length == 127) {
        if (buffer.size() < 10)
            return Parse::Incomplete;
        length = 0;
        for (int i = 0; i < 8; ++i)
            length = (length << 8) | byte(2 + i);
        pos = 10;
    }
    // Control frames must be final and carry at most 125 bytes.
    if (control && (length > 125 || !(b0 & 0x80)))
        return Parse::Bad;
    // Checked before the mask and payload arrive, so an oversized length is refused from the
    // header alone.
    if (length > maxPayload)
        return Parse::TooLarge;
    std::uint8_t key[4] = {0, 0, 0, 0};
    if (masked) {
        if (buffer.size() < pos + 4)
            return Parse::Incomplete;
        for (int i = 0; i < 4; ++i)
            key[i] = byte(pos + i);
        pos += 4;
    }
    // The whole payload must be in the buffer before anything is written to `frame`.
    if (buffer.size() < pos + length)
        return Parse::Incomplete;
    frame.fin = b0 & 0x80;
    frame.opcode = static_cast<Opcode>(op);
    frame.payload.assign(buffer.substr(pos, length));
    // Unmasking XORs each byte i with key[i % 4].
    if (masked)
        for (std::size_t i = 0; i < frame.payload.size(); ++i)
            frame.payload[i] = static_cast<char>(frame.payload[i] ^ key[i % 4]);
    // Set only when a whole frame was read; the other results leave it untouched.
    consumed = pos + length;
    return Parse::Done;
}

std::string WebSocket::encodeFrame(Opcode opcode, std::string_view payload, std::optional<std::uint32_t> mask)
{
    std::string out;
    // The FIN bit is always set, so every payload goes out as a single frame.
    out += static_cast<char>(0x80 | static_cast<std::uint8_t>(opcode));
    std::uint8_t maskBit = mask ? 0x80 : 0;
    // Lengths under 126 fit in the second byte. A 200-byte payload writes 126 and then 0x00 0xC8;
    // above 0xFFFF it writes 127 and eight length bytes.
    if (payload.size() < 126) {
        out += static_cast<char>(maskBit | payload.size());
    } else if (payload.size() <= 0xFFFF) {
        out += static_cast<char>(maskBit | 126);
        out += static_cast<char>((payload.size() >> 8) & 0xFF);
        out += static_cast<char>(payload.size() & 0xFF);
    } else {
        out += static_cast<char>(maskBit | 127);
        for (int i = 7; i >= 0; --i)
            out += static_cast<char>((std::uint64_t(payload.size()) >> (8 * i)) & 0xFF);
    }
    if (!mask)
        return out.append(payload);
    // The 32-bit mask is written big-endian and then XORed over the payload.
    char key[4] = {char(*mask >> 24), char(*mask >> 16), char(*mask >> 8), char(*mask)};
    out.append(key, 4);
    for (std::size_t i = 0; i < payload.size(); ++i)
        out += static_cast<char>(payload[i] ^ key[i % 4]);
    return out;
}

std::string WebSocket::closeFrame(std::uint16_t code)
{
    // The payload is the code in two big-endian bytes; 1000 gives 0x03 0xE8.
    std::string payload{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    return encodeFrame(Opcode::Close, payload);
}

} // namespace vocaby
