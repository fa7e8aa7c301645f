/*
 * Writes a borrowed word straight into a JsonWriter through Word::members, so the key order
 * matches Word::toJson, and copy turns it into an owning Word.
 */
#include "records/WordView.h"

#include "util/JsonWriter.h"

namespace vocaby {

void WordView::write(JsonWriter &out) const
{
    out.beginObject();
    writeMembers(out);
    out.endObject();
}

void WordView::writeMembers(JsonWriter &out) const
{
    Word::members(*this, [&out](const char *name, std::string_view value) { out.key(name).string(value); });
}

Word WordView::copy() const
{
    // Every view is copied into its own string, so the Word stays valid after the row is gone.
    return Word{std::string(id),      std::string(setId), std::string(userId), std::string(word),
                std::string(meaning), std::string(from),  std::string(to),     std::string(image)};
}

} // namespace vocaby
