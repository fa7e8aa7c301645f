#pragma once
#include "repository/Database.h"
#include "services/Caller.h"

#include <optional>
#include <string>

namespace vocaby {

// Pictures a learner uploads for words (those of an imported deck). Only PNG, JPEG,
// GIF and WebP are kept, recognised by their first bytes whatever the request says,
// so a picture is always served as what it is.
class PictureService
{
public:
    static constexpr std::size_t maxBytes = 700 * 1024;

    struct Stored
    {
        std::string id;
        std::string extension; // "png", "jpg", "gif" or "webp"
    };
    struct Picture
    {
        std::string contentType;
        std::string bytes;
    };

    explicit PictureService(Database &db)
        : db_(db)
    {}
    // Keeps the bytes for the caller; 400 "error.picture.type" when they are not one
    // of the kept kinds, 413 "error.picture.size" when they are empty or too large.
    Stored store(const Caller &caller, const std::string &bytes);
    // The picture of an identifier and extension, none when unknown.
    std::optional<Picture> find(const std::string &id, const std::string &extension);

    // The media type and extension of the bytes, none for another kind.
    static std::optional<std::pair<std::string, std::string>> kindOf(std::string_view bytes);

private:
    Database &db_;
};

} // namespace vocaby
