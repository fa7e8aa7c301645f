/*
 * Builds JSON by appending to a caller's string. quote escapes one string, scanning eight bytes at
 * a time and copying untouched runs in single appends. The writer methods add values and keep a
 * stack of flags telling whether a comma is due. key sets a flag so that the value after it gets
 * no comma. Malformed UTF-8 makes quote hand the whole string to Json::dump instead.
 */
#include "util/JsonWriter.h"

#include "util/Text.h"

#include <charconv>
#include <cstring>

namespace vocaby {
namespace {

// What a byte below 0x80 needs: 0 nothing, 1 a two-character escape, 2 \u00xx.
constexpr unsigned char kEscape[128] = {
    2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// Whether any of the eight bytes in `word` needs a look: a control character, '"', '\\'
// or a byte of a multi-byte sequence.
bool needsLook(std::uint64_t word)
{
    // Standard SWAR tests. (v - ones) & ~v & highs is nonzero exactly when some byte of v is zero,
    // and subtracting 0x20 per byte flags bytes below 0x20 the same way. XOR with a repeated quote
    // or backslash turns those bytes into zeros, and the high bits catch bytes from 0x80 up.
    constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    auto hasZero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    std::uint64_t below0x20 = (word - ones * 0x20) & ~word & highs;
    return ((word & highs) | below0x20 | hasZero(word ^ (ones * '"')) | hasZero(word ^ (ones * '\\'))) != 0;
}

char shortEscape(unsigned char c)
{
    switch (c) {
    case '\b':
        return 'b';
    case '\t':
        return 't';
    case '\n':
        return 'n';
    case '\f':
        return 'f';
    case '\r':
        return 'r';
    default:
        return static_cast<char>(c); // '"' and '\\'
    }
}

} // namespace

void JsonWriter::quote(std::string &out, std::string_view text)
{
    // start lets the malformed case drop everything written for this string, opening quote
    // included.
    const std::size_t start = out.size();
    out.push_back('"');
    std::size_t run = 0; // first byte not yet copied
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain ASCII eight bytes at a time.
        std::uint64_t word;
        // memcpy avoids an unaligned read. A block needing no look is passed over without copying,
        // because run still marks where copying resumes.
        if (i + 8 <= text.size() && (std::memcpy(&word, text.data() + i, 8), !needsLook(word))) {
            i += 8;
            continue;
        }
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // A valid multi-byte sequence is kept as it is: i jumps over its bytes, and a length
            // of 0 is taken as malformed.
            std::size_t length = Text::sequenceLength(text, i);
            if (length == 0) {
                // Malformed UTF-8 (never stored from a request, which must parse): written
                // exactly as the tree writer replaces it.
                out.resize(start);
                out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
                return;
            }
            i += length;
            continue;
        }
        if (kEscape[c] == 0) {
            ++i;
            continue;
        }
        // Bytes since run are copied in one piece before the escape. For example, if the fourth
        // byte needs escaping, bytes 0 to 2 are appended, then the escape, and run becomes 4.
        out.append(text, run, i - run);
        out.push_back('\\');
        if (kEscape[c] == 1) {
            out.push_back(shortEscape(c));
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            out.append("u00");
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
        run = ++i;
    }
    out.append(text, run, text.size() - run);
    out.push_back('"');
}

void JsonWriter::separate()
{
    // A value right after key() takes no comma, because the key already filled the member's place.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // With no container open nothing is separated. Inside one, the first item marks it filled and
    // each later item writes a comma first.
    if (!filled_.empty()) {
        if (filled_.back())
            out_.push_back(',');
        filled_.back() = true;
    }
}

JsonWriter &JsonWriter::beginObject()
{
    separate();
    out_.push_back('{');
    // Each begin pushes a flag that the matching end pops, so every end needs an earlier begin.
    filled_.push_back(false);
    return *this;
}

JsonWriter &JsonWriter::endObject()
{
    // No separate() on close: the bracket follows the last member directly.
    filled_.pop_back();
    out_.push_back('}');
    return *this;
}

JsonWriter &JsonWriter::beginArray()
{
    separate();
    out_.push_back('[');
    filled_.push_back(false);
    return *this;
}

JsonWriter &JsonWriter::endArray()
{
    filled_.pop_back();
    out_.push_back(']');
    return *this;
}

JsonWriter &JsonWriter::key(std::string_view name)
{
    separate();
    quote(out_, name);
    out_.push_back(':');
    afterKey_ = true;
    return *this;
}

JsonWriter &JsonWriter::string(std::string_view text)
{
    separate();
    quote(out_, text);
    return *this;
}

JsonWriter &JsonWriter::integer(std::int64_t value)
{
    separate();
    char digits[24];
    // 24 characters hold any int64, since the longest value, INT64_MIN, takes 20.
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end);
    return *this;
}

JsonWriter &JsonWriter::boolean(bool value)
{
    separate();
    out_.append(value ? "true" : "false");
    return *this;
}

JsonWriter &JsonWriter::value(const Json &json)
{
    separate();
    // Tree values go through dump with the same replace handler, so malformed UTF-8 is written the
    // same way on both paths.
    out_ += json.dump(-1, ' ', false, Json::error_handler_t::replace);
    return *this;
}

} // namespace vocaby
