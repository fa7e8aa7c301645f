/*
 * Exposes word routes: a streamed list, single creation, batch creation into one set, and the
 * shared per-record routes from installRecordRoutes. Every route needs a session. Set ids from
 * bodies and queries go through Text::asciiLower, so an id matches whatever its case in the
 * request.
 */
#include "http/WordsRoutes.h"

#include "http/JsonInput.h"
#include "http/ListReply.h"
#include "http/PageParams.h"
#include "http/RecordRoutes.h"
#include "http/Reply.h"
#include "repository/WordRepository.h"
#include "services/ServiceError.h"
#include "services/WordService.h"
#include "util/ObjectId.h"
#include "util/Text.h"

#include <httplib.h>

namespace vocaby {
namespace {

WordService::Input readInput(const Json &body)
{
    JsonInput in(body);
    WordService::Input input;
    input.word = in.text("word");
    input.meaning = in.text("meaning");
    input.setId = in.text("set_id");
    input.from = in.text("from");
    input.to = in.text("to");
    input.image = in.text("image");
    in.finish();
    if (input.setId)
        input.setId = Text::asciiLower(*input.setId);
    return input;
}

} // namespace

void WordsRoutes::install(Router &router)
{
    ApiContext &api = router.context();

    router.get("words", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        PageRequest page =
            PageParams::read(ctx.query("page"), ctx.query("pageSize"), ctx.query("orderBy"), ctx.query("orderReverse"));
        // An orderBy that WordRepository cannot sort by falls back to "_id" rather than being
        // refused.
        if (!WordRepository::isSortable(page.orderBy))
            page.orderBy = "_id";
        std::optional<std::string> setId = ctx.query("set_id");
        // A present set_id must be a valid ObjectId, including an empty one; only absence skips
        // the check and lists without a set filter.
        if (setId && !ObjectId::isValid(*setId))
            throw ServiceError::badRequest("error.id.invalid");
        if (setId)
            setId = Text::asciiLower(*setId);
        // Each row is written into the reply as it is read.
        ListReply reply;
        // eachInList hands rows to the callback and returns the total, which ListReply::send needs
        // for the paging data after all rows are written.
        std::int64_t total =
            api.words.eachInList(caller, setId, page, [&reply](const WordView &word) { word.write(reply.item()); });
        reply.send(res, page, total);
    });

    router.post("words", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        Reply::ok(res, api.words.create(caller, readInput(ctx.body())).toJson(), "word.created");
    });

    // Before "words/<id>", which would take "batch" for an id.
    router.post("words/batch", [&api](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        const Json &body = ctx.body();
        JsonInput in(body);
        std::string setId = Text::asciiLower(in.requiredText("set_id"));
        in.finish();
        auto list = body.find("words");
        // A missing or null words member is "error.field.required", and any other non-array is
        // "error.field.type". The form error ends the request here, so list is an array past this
        // block.
        if (list == body.end() || list->is_null() || !list->is_array()) {
            FormErrors form;
            form.fail("words", "", list == body.end() || list->is_null() ? "error.field.required" : "error.field.type");
            form.throwIfFailed();
        }
        std::vector<WordService::Entry> entries;
        entries.reserve(list->size());
        // Each item gets its own entry, in order, holding either an input or a refusal, so one bad
        // item does not stop the rest. For example, [{"word":"a"}, 5] gives one input and one
        // "error.body.object" refusal.
        for (const Json &item : *list) {
            WordService::Entry entry;
            if (!item.is_object()) {
                entry.refusal = ServiceError::badRequest("error.body.object");
            } else {
                try {
                    entry.input = readInput(item);
                    // An item's own set_id is dropped; every word goes to the set_id named in the
                    // body.
                    entry.input.setId.reset();
                } catch (const ServiceError &refused) {
                    entry.refusal = refused;
                }
            }
            entries.push_back(std::move(entry));
        }
        Json data = Json::array();
        // Each outcome becomes one result: {success, data} for a word, or {success false, message,
        // and form when the refusal has one}. The reply is "word.created" even when some items
        // were refused.
        for (const WordService::Outcome &outcome : api.words.createAll(caller, setId, entries)) {
            if (outcome.word) {
                data.push_back({{"success", true}, {"data", outcome.word->toJson()}});
                continue;
            }
            Json refusal = {{"success", false}, {"message", outcome.refusal->messageKey()}};
            if (outcome.refusal->form().is_object())
                refusal["form"] = outcome.refusal->form();
            data.push_back(std::move(refusal));
        }
        Reply::ok(res, data, "word.created");
    });

    installRecordRoutes(
        router, "words", "word", api.words, [](RequestContext &ctx) { return readInput(ctx.body()); },
        [](const Word &word, const Caller &) { return word.toJson(); });
}

} // namespace vocaby
