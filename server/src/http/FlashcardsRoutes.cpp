/*
 * Installs three flashcard routes, each needing a session: a paged list filtered by set and pass
 * state, recording one answer, and resetting a set's answers. Ids from queries and bodies are
 * checked with ObjectId::isValid and lowercased before they reach FlashcardService.
 */
#include "http/FlashcardsRoutes.h"

#include "http/JsonInput.h"
#include "http/PageParams.h"
#include "http/Reply.h"
#include "http/ZoneParam.h"
#include "services/FlashcardService.h"
#include "services/ServiceError.h"
#include "util/ObjectId.h"
#include "util/Text.h"

#include <httplib.h>

namespace vocaby {

void FlashcardsRoutes::install(Router &router)
{
    ApiContext &api = router.context();

    router.get("flashcards", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        PageRequest page =
            PageParams::read(ctx.query("page"), ctx.query("pageSize"), ctx.query("orderBy"), ctx.query("orderReverse"));
        // The list is always ordered by _id, whatever orderBy the client sent; the other page
        // fields still come from the query.
        page.orderBy = "_id";
        std::optional<std::string> setId = ctx.query("set_id");
        if (setId && !ObjectId::isValid(*setId))
            throw ServiceError::badRequest("error.id.invalid");
        // Lowercasing makes "ABC" and "abc" the same id to the service.
        if (setId)
            setId = Text::asciiLower(*setId);
        std::optional<bool> passed;
        // An absent or empty "passed" means no filter. Only the exact texts "true" and "false"
        // select one; anything else, such as "1", is a 400.
        if (auto p = ctx.query("passed"); p && !p->empty()) {
            if (*p == "true")
                passed = true;
            else if (*p == "false")
                passed = false;
            else
                throw ServiceError::badRequest("error.request.invalid");
        }
        auto result = api.flashcards.list(caller, setId, passed, page);
        Json data = Json::array();
        for (const FlashcardResult &r : result.results)
            data.push_back(r.toJson());
        // Paging receives the page asked for, the total match count and the count on this page;
        // for example, 25 matches with a page size of 10 on the last page gives 25 and 5.
        Reply::list(res, std::move(data),
                    Paging::toJson(page, result.total, static_cast<std::int64_t>(result.results.size())));
    });

    router.post("flashcards", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        JsonInput in(ctx.body());
        std::string setId = in.requiredText("set_id");
        std::string wordId = in.requiredText("word_id");
        bool passed = in.requiredFlag("passed", false);
        std::optional<std::string> zoneName = in.text("time_zone");
        in.finish();
        std::optional<StudyDay> zone = ZoneParam::read(zoneName);
        // Both ids are checked only after the body is fully read, so a malformed body is refused
        // before a malformed id.
        if (!ObjectId::isValid(setId) || !ObjectId::isValid(wordId))
            throw ServiceError::badRequest("error.id.invalid");
        auto recorded = api.flashcards.record(caller, Text::asciiLower(setId), Text::asciiLower(wordId), passed, zone);
        Json data = recorded.result.toJson();
        // The reply is the saved result, with the service's review data added under "review".
        data["review"] = std::move(recorded.review);
        Reply::ok(res, data, "flashcard.saved");
    });

    router.get("flashcards/delete_set/([^/]+)", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        std::int64_t removed = api.flashcards.resetSet(caller, ctx.idParam(1));
        // The reply reports how many answers were removed, for example {"deleted": 3}.
        Reply::ok(res, Json{{"deleted", removed}}, "flashcard.reset");
    });
}

} // namespace vocaby
