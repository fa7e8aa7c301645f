#include "http/AiRoutes.h"

#include "http/DictionaryRoutes.h"
#include "http/JsonInput.h"
#include "http/Reply.h"
#include "lexicon/Lexicon.h"
#include "services/AssistService.h"
#include "services/DictionaryService.h"

#include <httplib.h>

namespace vocaby {
namespace {

// Writes the assistance result straight through Reply::json with status 200, not through
// Reply::ok.
void send(httplib::Response &res, const Json &reply)
{
    Reply::json(res, 200, reply);
}

} // namespace

void AiRoutes::install(Router &router)
{
    ApiContext &api = router.context();
    // One engine for the server's life; its data is opened at the first request that needs it.
    struct Engine
    {
        // The lexicon paths are read from the environment when install builds the engine. The
        // lexicon member must stay declared before assist and dictionary, since members are built
        // in declaration order and both of them take the lexicon.
        Engine(WordService &words, const LanguageModel *model)
            : lexicon(Lexicon::Paths::fromEnvironment())
            , assist(lexicon, words, model)
            , dictionary(lexicon)
        {}
        Lexicon lexicon;
        AssistService assist;
        DictionaryService dictionary;
    };
    auto engine = std::make_shared<Engine>(api.words, api.languageModel);
    // These aliasing shared_ptrs point at members but share the engine's count, so each lambda
    // that holds one keeps the whole engine alive.
    auto assist = std::shared_ptr<AssistService>(engine, &engine->assist);
    auto dictionary = std::shared_ptr<DictionaryService>(engine, &engine->dictionary);
    DictionaryRoutes(dictionary).install(router);

    router.post("ai/dic", [assist](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        JsonInput in(ctx.body());
        // An absent word becomes the empty string; the languages default to English into Persian.
        std::string word = in.text("word").value_or("");
        std::string from = in.text("from").value_or("English");
        std::string to = in.text("to").value_or("Persian");
        in.finish();
        send(res, assist->dictionary(caller, word, from, to));
    });

    router.post("ai/export_words", [assist](RequestContext &ctx, httplib::Response &res) {
        // The words of the caller's session serve as memory; "user_id" of the body is not trusted.
        Caller caller = ctx.requireSession();
        JsonInput in(ctx.body());
        std::string text = in.text("text").value_or("");
        std::string from = in.text("from").value_or("English");
        std::string to = in.text("to").value_or("Persian");
        in.finish();
        send(res, assist->exportWords(caller, text, from, to));
    });

    router.post("ai/content/([^/]+)", [assist](RequestContext &ctx, httplib::Response &res) {
        Caller caller = ctx.requireSession();
        // The set id comes from the path; the body only gives the language, English when "ln" is
        // absent.
        std::string setId = ctx.idParam(1);
        JsonInput in(ctx.body());
        std::string language = in.text("ln").value_or("English");
        in.flag("from_word", true);
        in.finish();
        send(res, assist->content(caller, setId, language));
    });
}

} // namespace vocaby
