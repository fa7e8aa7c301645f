#pragma once
#include "records/Word.h"

#include <string_view>

namespace vocaby {

class JsonWriter;

// A word read from a row without copying its texts; valid only while the row is visited.
struct WordView
{
    std::string_view id;
    std::string_view setId;
    std::string_view userId;
    std::string_view word;
    std::string_view meaning;
    std::string_view from;
    std::string_view to;
    std::string_view image;

    // The same members as Word::toJson, written straight into a reply.
    void write(JsonWriter &out) const;
    // Its members alone, into an object the caller opened (to add members of its own).
    void writeMembers(JsonWriter &out) const;
    Word copy() const;
};

} // namespace vocaby
