// The ai/* endpoints with a language model configured: checked answers are used,
// anything else leaves the answer to the offline engine; the key stays secret.
#include "support/AssistSuite.h"
#include "support/ChatDouble.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vocaby::test;

namespace {

// The fake key is searched for in the server log at the end of the suite.
constexpr const char *kKey = "sk-test-0123456789secret";

// Answers only the requests whose input has `member`; others fail, as a broken service would.
ChatDouble::Answer when(const std::string &member, ChatDouble::Reply reply)
{
    // Requests from other endpoints, whose input lacks the member, get a 500 with "{}". This sends
    // them to the offline engine.
    return [member, reply](const Json &input) {
        return input.is_object() && input.contains(member) ? reply : ChatDouble::Reply{500, "{}", 0};
    };
}

} // namespace

class LanguageModelTest : public AssistSuite
{
protected:
    static void SetUpTestSuite()
    {
        // The double is shared by every test of the suite through a static pointer and is deleted
        // in TearDownTestSuite.
        chat = new ChatDouble();
        ::setenv("VOCABY_AI_KEY", kKey, 1);
        // The key is in the environment only while startSuite runs. The 2-second timeout is what
        // the 3000 ms reply at 809 exceeds.
        startSuite({"--ai-url", chat->url(), "--ai-model", "test-model", "--ai-timeout", "2"});
        ::unsetenv("VOCABY_AI_KEY");
    }
    static void TearDownTestSuite()
    {
        stopSuite();
        delete chat;
    }
    static std::string setWith(const std::vector<std::pair<std::string, std::string>> &words)
    {
        std::string set = id(createSet(*api, *alice, "Study"));
        for (const auto &[w, m] : words)
            createWord(*api, *alice, set, w, m);
        return set;
    }
    static Json content(const std::string &set)
    {
        auto r = api->post("ai/content/" + set, alice->token,
                           {{"email", alice->email}, {"from_word", false}, {"ln", "English"}});
        EXPECT_TRUE(r.success()) << r.raw;
        // "data" holds a JSON text, so it is parsed a second time.
        return Json::parse(r.body.at("data").get<std::string>());
    }
    static inline ChatDouble *chat = nullptr;
};

TEST_F(LanguageModelTest, DictionaryAnswersComeFromTheModelWithTheServersOwnFields)
{
    chat->answer(when("word",
                      ChatDouble::json(Json{{"meaning", " Katze "},
                                            {"example_from", "The cat sleeps."},
                                            {"example_to", "Die Katze schläft."},
                                            {"synonyms", {"kitty", "cat", "puss"}},
                                            {"type", "noun"}})));
    // The request count is recorded first, so exactly one new request can be picked out
    // afterwards.
    std::size_t before = chat->requests().size();
    auto r = dic("cat", "English", "German");
    ASSERT_TRUE(r.success()) << r.raw;
    const Json &d = r.data();
    EXPECT_EQ(d["word"], "cat");
    // The model's " Katze " is returned trimmed.
    EXPECT_EQ(d["meaning"], "Katze");
    EXPECT_EQ(d["example_to"], "Die Katze schläft.");
    // The model's list had "cat" among its synonyms. It is dropped because it is the word itself.
    EXPECT_EQ(d["synonyms"], Json({"kitty", "puss"})); // the word itself is not its synonym
    EXPECT_EQ(d["spelling"], "/kˈat/");                // none from the model: espeak-ng's
    EXPECT_EQ(d["from"], "English");
    EXPECT_EQ(d["to"], "German");
    EXPECT_EQ(d["rtl"], false);

    // What the service was sent: the model, a JSON answer, the key as bearer token, the word.
    auto requests = chat->requests();
    ASSERT_EQ(requests.size(), before + 1);
    const auto &sent = requests.back();
    EXPECT_EQ(sent.path, "/v1/chat/completions");
    EXPECT_EQ(sent.authorization, std::string("Bearer ") + kKey);
    EXPECT_EQ(sent.body["model"], "test-model");
    EXPECT_EQ(sent.body["response_format"]["type"], "json_object");
    EXPECT_EQ(sent.body["messages"][0]["role"], "system");
    // The user message carries exactly the word and the two languages, as JSON.
    EXPECT_EQ(Json::parse(sent.body["messages"][1]["content"].get<std::string>()),
              Json({{"word", "cat"}, {"from", "English"}, {"to", "German"}}));

    // A fenced answer is read too.
    chat->answer(when("word", ChatDouble::message("```json\n{\"meaning\": \"Hund\", \"type\": \"noun\"}\n```")));
    // An answer wrapped in a ```json fence is unwrapped and still used.
    EXPECT_EQ(dic("dog", "English", "German").data()["meaning"], "Hund");
}

TEST_F(LanguageModelTest, FailedOrMalformedAnswersFallBackToTheOfflineEngine)
{
    struct Case
    {
        const char *what;
        ChatDouble::Reply reply;
    };
    ChatDouble::Reply late = ChatDouble::json(Json{{"meaning", "félin"}});
    // A delay of 3000 ms is longer than the 2-second --ai-timeout.
    late.delayMs = 3000;
    // Each case breaks the answer in a different way: an error status, a body that is not a
    // completion, plain prose, an array, a meaning that is not text or is empty, and bad synonyms.
    std::vector<Case> cases = {
        {"server error", {500, R"({"error": {"message": "overloaded"}})", 0}},
        {"not a completion", {200, R"({"result": "chat"})", 0}},
        {"not JSON", ChatDouble::message("The French word is chat.")},
        {"an array", ChatDouble::json(Json::array({"chat"}))},
        {"meaning not a text", ChatDouble::json(Json{{"meaning", 5}})},
        {"meaning empty", ChatDouble::json(Json{{"meaning", ""}})},
        {"synonyms not a list", ChatDouble::json(Json{{"meaning", "félin"}, {"synonyms", "minou"}})},
        {"synonym not a text", ChatDouble::json(Json{{"meaning", "félin"}, {"synonyms", {1}}})},
        {"too slow", late},
    };
    for (const Case &c : cases) {
        chat->answer(when("word", c.reply));
        auto r = dic("cat", "English", "French");
        ASSERT_TRUE(r.success()) << c.what << ": " << r.raw;
        // Only the first four letters are compared. The offline French meaning for "cat" must
        // begin with "chat".
        EXPECT_EQ(r.data()["meaning"].get<std::string>().substr(0, 4), "chat") << c.what << ": " << r.raw;
    }
    // What cannot be answered offline is still refused with its key.
    chat->answer(when("word", ChatDouble::json(Json{{"meaning", ""}})));
    // A made-up word gets an empty meaning from the model and no offline meaning, so it is refused
    // with error.ai.not_found.
    EXPECT_EQ(dic("qwxzvbn", "English", "French").message(), "error.ai.not_found");
}

TEST_F(LanguageModelTest, GeneratedWordsAreCheckedPairs)
{
    chat->answer(when("text",
                      ChatDouble::json(Json{{"words",
                                             {{{"word", "apple"}, {"meaning", "Apfel"}},
                                              {{"word", " pear "}, {"meaning", "Birne"}},
                                              {{"word", "Apple"}, {"meaning", "Apfel"}}}}})));
    auto r = exportWords("fruit", "English", "German");
    ASSERT_TRUE(r.success()) << r.raw;
    // " pear " is trimmed. "Apple" is dropped as a repeat of "apple".
    EXPECT_EQ(r.data()["words"],
              Json::parse(R"([{"word":"apple","meaning":"Apfel"},{"word":"pear","meaning":"Birne"}])"));
    EXPECT_EQ(r.data()["to"], "German");

    // One broken pair discards the answer: the offline engine expands the topic.
    for (const Json &words :
         {Json::parse(R"([{"word":"apple","meaning":"Apfel"},{"word":"pear"}])"),
          Json::parse(R"([{"word":"apple","meaning":"Apfel"},"pear"])"), Json::array(), Json("apple")}) {
        // The broken answers tried are: a pair without a meaning, a bare string among the pairs,
        // an empty list, and a text instead of a list.
        chat->answer(when("text", ChatDouble::json(Json{{"words", words}})));
        auto offline = exportWords("fruit", "English", "German");
        ASSERT_TRUE(offline.success()) << words;
        // The offline expansion of "fruit" gives at least 10 pairs.
        EXPECT_GE(offline.data()["words"].size(), 10u) << words;
    }
}

TEST_F(LanguageModelTest, StudyTextsMustBeAboutTheSet)
{
    std::string set = setWith({{"apple", "sib"}, {"book", "ketab"}, {"water", "ab"}});
    // This text names all three words of the set, so it is accepted.
    chat->answer(when("language", ChatDouble::json(Json{{"answer", "I read a book and ate an apple by the water."}})));
    Json fromModel = content(set);
    EXPECT_EQ(fromModel["answer"], "I read a book and ate an apple by the water.");
    EXPECT_EQ(fromModel["rtl"], false);
    auto input = Json::parse(chat->requests().back().body["messages"][1]["content"].get<std::string>());
    EXPECT_EQ(input["language"], "English");
    EXPECT_EQ(input["words"].size(), 3u);

    // A text that names one word of three, or no text at all, is not used.
    for (const Json &answer :
         {Json{{"answer", "A poem about the sea and a book."}}, Json{{"text", "apple book water"}}}) {
        // The first answer names only "book", and the second uses "text" instead of "answer". Both
        // are rejected.
        chat->answer(when("language", ChatDouble::json(answer)));
        std::string offline = content(set)["answer"];
        // The offline text lists each pair as "word — meaning".
        EXPECT_NE(offline.find("apple — sib"), std::string::npos) << answer;
    }
}

TEST_F(LanguageModelTest, ExamQuestionsArePhrasedButAnsweredFromTheSet)
{
    std::string set =
        setWith({{"cat", "gorbe"}, {"dog", "sag"}, {"house", "xane"}, {"book", "ketab"}, {"tree", "derakht"}});
    auto make = [&] {
        auto r = api->post("ai/make_exam/" + set, alice->token,
                           {{"email", alice->email}, {"type", "mix"}, {"language", "both"}});
        EXPECT_TRUE(r.success()) << r.raw;
        return r.data()["questions"];
    };
    // The double asks each question again with "Quiz:" before it, keeping the named texts.
    chat->answer([](const Json &input) {
        // Only the phrasing request has "questions". The double returns each question with "Quiz:
        // " in front and its id unchanged.
        if (!input.contains("questions"))
            return ChatDouble::Reply{500, "{}", 0};
        Json out = Json::array();
        for (const Json &q : input["questions"])
            out.push_back({{"id", q["id"]}, {"question", "Quiz: " + q["question"].get<std::string>()}});
        return ChatDouble::json(Json{{"questions", out}});
    });
    Json phrased = make();
    ASSERT_EQ(phrased.size(), 5u);
    for (const Json &q : phrased) {
        // rfind with position 0 tests whether the question starts with "Quiz: ".
        EXPECT_EQ(q["question"].get<std::string>().rfind("Quiz: ", 0), 0u) << q;
        const Json &options = q["options"];
        EXPECT_NE(std::find(options.begin(), options.end(), q["answer"]), options.end()) << q;
    }
    auto input = Json::parse(chat->requests().back().body["messages"][1]["content"].get<std::string>());
    EXPECT_EQ(input["language"], "English");
    // The first question is sent with a non-empty "keep" entry.
    EXPECT_FALSE(input["questions"][0]["keep"].empty());

    // A sentence that loses a named text, or a missing question, keeps the server's own sentences.
    for (int variant = 0; variant < 2; ++variant) {
        // Variant 0 replaces every sentence with "Which one?", which drops the quoted texts.
        // Variant 1 returns only question 0. Neither may be used.
        chat->answer([variant](const Json &input) {
            Json out = Json::array();
            for (const Json &q : input["questions"])
                out.push_back({{"id", q["id"]}, {"question", "Which one?"}});
            if (variant == 1)
                out = Json::array({{{"id", 0}, {"question", input["questions"][0]["question"]}}});
            return ChatDouble::json(Json{{"questions", out}});
        });
        for (const Json &q : make())
            EXPECT_EQ(q["question"].get<std::string>().find("Quiz"), std::string::npos) << q;
    }
}

TEST_F(LanguageModelTest, TheKeyNeverReachesTheLog)
{
    // The service rejects the key with 401, yet the offline engine still answers the request.
    chat->answer(when("word", ChatDouble::Reply{401, R"({"error": "bad key"})", 0}));
    ASSERT_TRUE(dic("cat", "English", "French").success());
    std::string log = server->log();
    // The log names the model and the service address, and records the 401 status.
    EXPECT_NE(log.find("language model: test-model at http://127.0.0.1:"), std::string::npos) << log;
    EXPECT_NE(log.find("status 401"), std::string::npos) << log;
    EXPECT_EQ(log.find(kKey), std::string::npos);
    // Not even the key's prefix may appear in the log.
    EXPECT_EQ(log.find("sk-test"), std::string::npos);
}
