#pragma once
#include "util/Json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vocaby {

// Writes compact JSON straight into one string, byte for byte as Json::dump() with the
// `replace` error handler writes it (no spaces, UTF-8 kept as it is, `"` `\` and control
// characters escaped, malformed UTF-8 replaced by U+FFFD), without building a tree first:
// for replies of thousands of records.
class JsonWriter
{
public:
    explicit JsonWriter(std::string &out)
        : out_(out)
    {}
    JsonWriter &beginObject();
    JsonWriter &endObject();
    JsonWriter &beginArray();
    JsonWriter &endArray();
    // A member's name; its value follows.
    JsonWriter &key(std::string_view name);
    JsonWriter &string(std::string_view text);
    JsonWriter &integer(std::int64_t value);
    JsonWriter &boolean(bool value);
    // A value built as a tree (small parts of a reply).
    JsonWriter &value(const Json &json);

    // Appends `text` as a JSON string.
    static void quote(std::string &out, std::string_view text);

private:
    // The comma before a value where one is due.
    void separate();

    std::string &out_;
    // One entry per open object or array: whether it has a member yet.
    std::vector<bool> filled_;
    bool afterKey_ = false;
};

} // namespace vocaby
