#include "http/SearchRoutes.h"

#include "http/JsonInput.h"
#include "http/PageParams.h"
#include "http/Reply.h"
#include "services/WordService.h"

#include <httplib.h>

namespace vocaby {

// Serves the POST search route. It takes the caller from the session and the filters and paging
// from a JSON body, gets matching words and a total from WordService, and answers with the words
// plus paging data.
void SearchRoutes::install(Router &router)
{
    ApiContext &api = router.context();
    router.post("search", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        JsonInput in(ctx.body());
        auto text = in.text("search");
        auto email = in.text("email");
        auto page = in.number("page");
        auto pageSize = in.number("pageSize");
        in.finish();
        // The body's numbers are turned back into text so they go through the same paging reader
        // as list query strings; no order column or direction is passed.
        PageRequest request = PageParams::read(page ? std::optional(std::to_string(*page)) : std::nullopt,
                                               pageSize ? std::optional(std::to_string(*pageSize)) : std::nullopt,
                                               std::nullopt, std::nullopt);
        // A missing search member is passed on as an empty text.
        auto result = api.words.search(caller, email, text.value_or(""), request);
        Json data = Json::array();
        for (const Word &w : result.words)
            data.push_back(w.toJson());
        Reply::list(res, std::move(data),
                    Paging::toJson(request, result.total, static_cast<std::int64_t>(result.words.size())));
    });
}

} // namespace vocaby
