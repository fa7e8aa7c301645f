#pragma once
#include "http/Router.h"

namespace vocaby {

// Pictures of words that learners upload (an imported deck's pictures):
//   POST /api/pictures   {"data": the picture's bytes in standard Base64 (PNG, JPEG, GIF or WebP)}, signed in
//     {"success": true, "message": "picture.created", "data": {"url": "<public url>/pictures/<id>.<ext>"}}
//   GET /pictures/<id>.<ext>   the picture itself, without credentials (an image address)
class PicturesRoutes : public RouteGroup
{
public:
    void install(Router &router) override;
};

} // namespace vocaby
