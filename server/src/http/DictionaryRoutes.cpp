/*
 * Serves English dictionary entries and their audio from a DictionaryService shared with the
 * assistance engine. Every miss gets the same fixed 404 body, shaped like the public dictionary's.
 */
#include "http/DictionaryRoutes.h"

#include "http/Reply.h"
#include "services/DictionaryService.h"

#include <httplib.h>

namespace vocaby {
namespace {

void notFound(httplib::Response &res)
{
    Reply::json(res, 404,
                {{"title", "No Definitions Found"},
                 {"message", "Sorry pal, we couldn't find definitions for the word you were looking for."},
                 {"resolution", "You can try the search again at later time or head to the web instead."}});
}

std::string capture(const httplib::Request &req, std::size_t index)
{
    // Returns the URL-decoded capture, or an empty string when the pattern has no such group;
    // passing false keeps a '+' from becoming a space.
    return index < req.matches.size() ? httplib::detail::decode_url(req.matches[index], false) : std::string();
}

} // namespace

void DictionaryRoutes::install(Router &router)
{
    auto dictionary = dictionary_;
    ApiContext &api = router.context();
    router.get("v2/entries/en/(.*)", [dictionary, &api](RequestContext &ctx, httplib::Response &res) {
        std::string word = capture(ctx.request(), 1);
        auto entries = dictionary->entries(word, api.publicUrl + "/api/v2/audio/en/");
        if (!entries)
            return notFound(res);
        Reply::json(res, 200, *entries);
    });
    // Registered after the English route, so any other language, or none, gets the not-found body.
    router.get("v2/entries/([^/]*)/?(.*)", [](RequestContext &, httplib::Response &res) { notFound(res); });
    router.get("v2/audio/en/(.+)\\.wav", [dictionary](RequestContext &ctx, httplib::Response &res) {
        std::string wav = dictionary->audio(capture(ctx.request(), 1));
        // An empty WAV means there is no audio for the word.
        if (wav.empty())
            return notFound(res);
        res.status = 200;
        res.set_header("Cache-Control", "public, max-age=86400");
        res.set_content(wav, "audio/wav");
    });
}

} // namespace vocaby
