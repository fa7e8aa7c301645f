#pragma once
#include "repository/Database.h"

namespace vocaby {

// Pictures uploaded for words: the bytes in standard Base64 and their media type.
class PictureRepository
{
public:
    struct Picture
    {
        std::string contentType;
        std::string base64;
    };

    explicit PictureRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    void insert(const std::string &id, const std::string &userId, const std::string &contentType,
                const std::string &base64, std::int64_t createdAt);
    std::optional<Picture> find(const std::string &id);

private:
    DbTransaction &tx_;
};

} // namespace vocaby
