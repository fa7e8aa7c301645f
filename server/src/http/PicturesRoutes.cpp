#include "http/PicturesRoutes.h"

#include "http/JsonInput.h"
#include "http/Reply.h"
#include "services/PictureService.h"
#include "util/Crypto.h"

#include <httplib.h>

namespace vocaby {

void PicturesRoutes::install(Router &router)
{
    ApiContext &api = router.context();
    router.post("pictures", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        JsonInput in(ctx.body());
        std::string data = in.requiredText("data");
        in.finish();
        std::string bytes;
        if (!Crypto::base64Decode(data, bytes))
            throw ServiceError::badRequest("error.picture.type");
        PictureService::Stored stored = api.pictures.store(caller, bytes);
        Reply::ok(res, Json{{"url", api.publicUrl + "/pictures/" + stored.id + "." + stored.extension}},
                  "picture.created");
    });
    router.rawGet(R"(/pictures/([0-9a-f]{24})\.(png|jpg|gif|webp))",
                  [&api](RequestContext &ctx, httplib::Response &res) {
                      auto picture = api.pictures.find(ctx.request().matches[1].str(), ctx.request().matches[2].str());
                      if (!picture) {
                          Reply::error(res, 404, "error.notfound");
                          return;
                      }
                      res.status = 200;
                      // A picture never changes under its address.
                      res.headers.erase("Cache-Control");
                      res.set_header("Cache-Control", "public, max-age=31536000, immutable");
                      res.set_content(picture->bytes, picture->contentType);
                  });
}

} // namespace vocaby
