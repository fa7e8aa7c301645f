#pragma once
#include "http/Router.h"

namespace vocaby {

// The stand-in for the public image search, outside the API base and without
// credentials, in the same request and reply form:
//   GET /v1/images/?format=json&q=cat&per_page=20&page=1
//     {"result_count", "page_count", "page_size", "page", "results": [{"id",
//      "title", "url", "thumbnail", "creator", "license", "license_version",
//      "license_url", "tags": [{"name"}]}]}
//   GET /v1/images/thumbnails/<hexcode>.svg  the picture itself
// and the server's icon, the default folder picture: GET /icon.png.
class ImagesRoutes : public RouteGroup
{
public:
    void install(Router &router) override;
};

} // namespace vocaby
