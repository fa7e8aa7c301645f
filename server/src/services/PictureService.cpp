/*
 * Stores uploaded pictures in the database and reads them back by id. kindOf picks the content
 * type and file extension from the leading bytes, and both store and find rely on it. store checks
 * the size and the kind, then inserts the bytes in base64 with a new ObjectId and the caller's
 * user id. find checks the id format, decodes the stored text, and returns the picture only when
 * its kind matches the extension that was asked for.
 */
#include "services/PictureService.h"

#include "repository/PictureRepository.h"
#include "services/ServiceError.h"
#include "util/Clock.h"
#include "util/Crypto.h"
#include "util/ObjectId.h"

namespace vocaby {

std::optional<std::pair<std::string, std::string>> PictureService::kindOf(std::string_view bytes)
{
    auto starts = [bytes](std::string_view magic, std::size_t at = 0) {
        // Every check is a bounds-checked prefix comparison at an offset, so input that is too
        // short never matches.
        return bytes.size() >= at + magic.size() && bytes.substr(at, magic.size()) == magic;
    };
    if (starts("\x89PNG\r\n\x1a\n"))
        return std::pair{std::string("image/png"), std::string("png")};
    if (starts("\xff\xd8\xff"))
        return std::pair{std::string("image/jpeg"), std::string("jpg")};
    if (starts("GIF87a") || starts("GIF89a"))
        return std::pair{std::string("image/gif"), std::string("gif")};
    // WebP needs both a RIFF start and "WEBP" at byte offset 8.
    if (starts("RIFF") && starts("WEBP", 8))
        return std::pair{std::string("image/webp"), std::string("webp")};
    return std::nullopt;
}

PictureService::Stored PictureService::store(const Caller &caller, const std::string &bytes)
{
    // Empty and oversized uploads both get status 413.
    if (bytes.empty() || bytes.size() > maxBytes)
        throw ServiceError(413, "error.picture.size");
    auto kind = kindOf(bytes);
    if (!kind)
        throw ServiceError::badRequest("error.picture.type");
    // The id and extension are returned before the write commits; if the insert or commit throws,
    // nothing is returned.
    Stored stored{ObjectId::generate(), kind->second};
    auto tx = db_.begin(true);
    PictureRepository(*tx).insert(stored.id, caller.userId, kind->first, Crypto::base64(bytes), Clock::nowSeconds());
    tx->commit();
    return stored;
}

std::optional<PictureService::Picture> PictureService::find(const std::string &id, const std::string &extension)
{
    // A malformed id is rejected before any transaction is opened.
    if (!ObjectId::isValid(id))
        return std::nullopt;
    auto tx = db_.begin(false);
    auto row = PictureRepository(*tx).find(id);
    if (!row)
        return std::nullopt;
    Picture picture{row->contentType, {}};
    // Stored text that does not decode reads as a missing picture.
    if (!Crypto::base64Decode(row->base64, picture.bytes))
        return std::nullopt;
    auto kind = kindOf(picture.bytes);
    // The kind is taken from the decoded bytes, so asking for a PNG with the extension "jpg" gives
    // none.
    if (!kind || kind->second != extension)
        return std::nullopt;
    return picture;
}

} // namespace vocaby
