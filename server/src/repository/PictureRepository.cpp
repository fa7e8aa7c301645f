#include "repository/PictureRepository.h"

namespace vocaby {

void PictureRepository::insert(const std::string &id, const std::string &userId, const std::string &contentType,
                               const std::string &base64, std::int64_t createdAt)
{
    tx_.execute("INSERT INTO pictures (id, user_id, content_type, data, created_at) VALUES (?, ?, ?, ?, ?)",
                {id, userId, contentType, base64, createdAt});
}

std::optional<PictureRepository::Picture> PictureRepository::find(const std::string &id)
{
    auto row = tx_.queryOne("SELECT content_type, data FROM pictures WHERE id = ?", {id});
    if (!row)
        return std::nullopt;
    return Picture{row->text(0), row->text(1)};
}

} // namespace vocaby
