// Exams written from a set's own words: their questions, the stored record and who may ask.
#include "repository/Database.h"
#include "repository/ExamRepository.h"
#include "support/Content.h"
#include "util/ObjectId.h"
#include "util/Text.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace vocaby;
using namespace vocaby::test;

namespace {

// Two words share the meaning "bozorg" and "bank" has two meanings, so "right" has
// to mean right for any word of the set with that text. No word is also a meaning.
const std::vector<std::pair<std::string, std::string>> kWords = {
    {"cat", "gorbe"},  {"dog", "sag"},  {"big", "bozorg"}, {"large", "bozorg"}, {"house", "xane"},
    {"book", "ketab"}, {"water", "ab"}, {"bank", "sahel"}, {"bank", "banke"},   {"Tree", "Derakht"},
};

// Every comparison below trims the text and then applies Text::fold, so texts count as equal when
// they match after both steps.
std::string fold(const std::string &s)
{
    return Text::fold(Text::trim(s));
}

// The whole of kWords is searched, so for "bank" either meaning makes a pair. For "bozorg", either
// "big" or "large" makes a pair.
bool isPair(const std::string &word, const std::string &meaning)
{
    for (const auto &[w, m] : kWords)
        if (fold(w) == fold(word) && fold(m) == fold(meaning))
            return true;
    return false;
}

// Decides which side a question asks about. This relies on no word in kWords also being a meaning.
bool isWord(const std::string &text)
{
    for (const auto &[w, m] : kWords)
        if (fold(w) == fold(text))
            return true;
    return false;
}

// The quoted texts of a question, in English ("...") or Persian and Arabic («...»).
std::vector<std::string> quoted(const std::string &question)
{
    // Compiled once because it is static. Group 1 captures straight-quoted text and group 2
    // captures guillemet-quoted text. Each match fills exactly one of the two groups.
    static const std::regex pattern("\"([^\"]*)\"|«([^»]*)»");
    std::vector<std::string> out;
    // The group that matched supplies the text. For `Is "cat" «gorbe»?` the result is {"cat",
    // "gorbe"}.
    for (std::sregex_iterator it(question.begin(), question.end(), pattern), end; it != end; ++it)
        out.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    return out;
}

} // namespace

class ExamsTest : public ServerTest
{
protected:
    // When the base fixture has skipped the test, SetUp returns before it signs anyone up or
    // creates words.
    void SetUp() override
    {
        ServerTest::SetUp();
        if (IsSkipped())
            return;
        alice = signUp(*server, *api, "Alice", "alice@example.com");
        set = id(createSet(*api, alice, "Ten words"));
        for (const auto &[w, m] : kWords)
            createWord(*api, alice, set, w, m);
    }
    // Returns the raw response so that refusals can be checked. exam() is the variant that expects
    // success.
    ApiResponse make(const TestUser &u, const std::string &setId, const std::string &type, const std::string &language)
    {
        return api->post("ai/make_exam/" + setId, u.token,
                         {{"email", u.email}, {"type", type}, {"language", language}});
    }
    Json exam(const std::string &type, const std::string &language)
    {
        auto r = make(alice, set, type, language);
        // These are EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in
        // functions that return void.
        EXPECT_EQ(r.status, 200) << r.raw;
        EXPECT_TRUE(r.success());
        return r.data();
    }
    TestUser alice;
    std::string set;
};

TEST_P(ExamsTest, MultipleChoiceHasFourDifferentOptionsAndExactlyOneRight)
{
    for (const std::string language : {"word", "meaning", "both"}) {
        Json data = exam("multiple_choice", language);
        // Each exam holds one question per word of the set, which is 10.
        ASSERT_EQ(data["questions"].size(), kWords.size()) << language;
        std::set<bool> directions;
        for (const Json &q : data["questions"]) {
            SCOPED_TRACE(q.dump());
            EXPECT_EQ(q["type"], "multiple_choice");
            auto options = q["options"].get<std::vector<std::string>>();
            ASSERT_EQ(options.size(), 4u);
            // Options are compared after folding, so two options that differ only in case or
            // spacing count as alike.
            std::set<std::string> distinct;
            for (const auto &o : options)
                distinct.insert(fold(o));
            EXPECT_EQ(distinct.size(), 4u) << "no two options alike";
            auto asked = quoted(q["question"]);
            ASSERT_EQ(asked.size(), 1u);
            // When the quoted text is a word, the options are meanings, and the other way round.
            bool aboutWord = isWord(asked[0]);
            directions.insert(aboutWord);
            if (language != "both")
                EXPECT_EQ(aboutWord, language == "word");
            int right = 0;
            // Counts the options that pair with the asked text. For an asked "bozorg", offering
            // both "big" and "large" would give 2, so the exam must offer only one of them.
            for (const auto &o : options)
                right += aboutWord ? isPair(asked[0], o) : isPair(o, asked[0]);
            EXPECT_EQ(right, 1);
            std::string answer = q["answer"];
            EXPECT_TRUE(aboutWord ? isPair(asked[0], answer) : isPair(answer, asked[0]));
            // The answer must appear among the options exactly as written, not merely after
            // folding.
            EXPECT_NE(std::find(options.begin(), options.end(), answer), options.end());
        }
        // Across the 10 questions of a "both" exam, words and meanings must each be asked at least
        // once.
        if (language == "both")
            EXPECT_EQ(directions.size(), 2u) << "both sides are asked";
    }
}

TEST_P(ExamsTest, YesOrNoAnswersAreRightAboutThePair)
{
    std::set<std::string> answers;
    // Answers are collected over 3 rounds of 2 exams each, and both "Yes" and "No" must appear
    // somewhere in them.
    for (int round = 0; round < 3; ++round) {
        for (const std::string language : {"word", "meaning"}) {
            Json written = exam("true_false", language);
            ASSERT_EQ(written["questions"].size(), kWords.size());
            for (const Json &q : written["questions"]) {
                SCOPED_TRACE(q.dump());
                EXPECT_EQ(q["type"], "true_false");
                auto texts = quoted(q["question"]);
                ASSERT_EQ(texts.size(), 2u);
                bool wordFirst = isWord(texts[0]);
                // Exactly one of the two quoted texts may be a word. The other must be a meaning.
                EXPECT_NE(wordFirst, isWord(texts[1])) << "a word and a meaning";
                bool right = wordFirst ? isPair(texts[0], texts[1]) : isPair(texts[1], texts[0]);
                EXPECT_EQ(q["answer"], right ? "Yes" : "No");
                answers.insert(q["answer"]);
            }
        }
    }
    EXPECT_EQ(answers, (std::set<std::string>{"Yes", "No"}));
}

TEST_P(ExamsTest, MixedExamIsStoredWithItsIdAndTimeAndVariesFromRequestToRequest)
{
    // "MIX" and " both " are sent on purpose, and the record must store "mix" and "both"
    // (214–215).
    Json first = exam("MIX", " both ");
    EXPECT_TRUE(ObjectId::isValid(first["id"].get<std::string>()));
    // A UTC time with milliseconds, such as 2026-01-02T03:04:05.678Z.
    EXPECT_TRUE(std::regex_match(first["created_at"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
    EXPECT_EQ(first["email"], alice.email);
    EXPECT_EQ(first["set_id"], set);
    EXPECT_EQ(first["type"], "mix");
    EXPECT_EQ(first["language"], "both");
    std::map<std::string, int> kinds;
    for (const Json &q : first["questions"])
        ++kinds[q["type"].get<std::string>()];
    // A mixed exam of 10 words splits into 5 questions of each kind.
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"multiple_choice", 5}, {"true_false", 5}}));

    Json second = exam("mix", "both");
    EXPECT_NE(second["id"], first["id"]);
    EXPECT_NE(second["questions"], first["questions"]) << "each request writes a new exam";

    // An empty body, with no email either, falls back to the type "mix" and the language "both".
    auto defaults = api->post("ai/make_exam/" + set, alice.token, Json::object());
    ASSERT_EQ(defaults.status, 200) << defaults.raw;
    EXPECT_EQ(defaults.data()["type"], "mix");
    EXPECT_EQ(defaults.data()["language"], "both");

    // After the server is stopped, the stored record is read from the database directly and
    // compared with what the API returned.
    server->stop();
    auto db = Database::open(server->dbUrl(), 1);
    auto tx = db->begin(false);
    auto stored = ExamRepository(*tx).find(first["id"]);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->userId, alice.id);
    EXPECT_EQ(stored->setId, set);
    EXPECT_EQ(stored->toJson(), first);
}

TEST_P(ExamsTest, QuestionsFollowTheLearnersLanguage)
{
    // After the learner language is set to "fa", every question must quote its texts with «…».
    ASSERT_EQ(api->post("user/language/" + alice.id, alice.token, {{"language", "fa"}}).status, 200);
    Json written = exam("mix", "word");
    ASSERT_EQ(written["questions"].size(), kWords.size());
    for (const Json &q : written["questions"]) {
        auto texts = quoted(q["question"]);
        ASSERT_FALSE(texts.empty()) << q.dump();
        EXPECT_NE(q["question"].get<std::string>().find("«"), std::string::npos) << q.dump();
    }
}

TEST_P(ExamsTest, QuestionsSpeakEachInterfaceLanguage)
{
    // A mark of each language's sentences (a word or its quotation marks) that
    // all four kinds of sentence have.
    const std::vector<std::pair<std::string, std::string>> languages = {
        {"de", "„"},    {"ru", "знач"}, {"zh", "“"},       {"ja", "「"}, {"hi", "है"},
        {"th", "หมาย"}, {"ko", "뜻"},   {"fr", "«\u00a0"}, {"ar", "«"},
    };
    // For each interface language, every question must contain that language's mark and must not
    // contain the English "mean".
    for (const auto &[language, fragment] : languages) {
        ASSERT_EQ(api->post("user/language/" + alice.id, alice.token, {{"language", language}}).status, 200);
        Json written = exam("mix", "both");
        ASSERT_EQ(written["questions"].size(), kWords.size()) << language;
        for (const Json &q : written["questions"]) {
            std::string question = q["question"];
            EXPECT_NE(question.find(fragment), std::string::npos) << language << ": " << question;
            EXPECT_EQ(question.find("mean"), std::string::npos) << language << ": " << question;
        }
    }
}

TEST_P(ExamsTest, RefusalsAreClear)
{
    std::string small = id(createSet(*api, alice, "Small"));
    // "A " differs from "a" only in case and a trailing space. The first refusal case expects it
    // to count as the same word, which leaves three different words.
    for (const auto &[w, m] : {std::pair{"a", "1"}, {"b", "2"}, {"c", "3"}, {"A ", "1"}})
        createWord(*api, alice, small, w, m);
    TestUser bob = signUp(*server, *api, "Bob Brown", "bob@example.com");
    struct Case
    {
        std::string what;
        ApiResponse response;
        int status;
        std::string message;
    };
    // Every request runs while this vector is built, before any check. A type that is not text
    // gives error.validation, while an unknown type gives error.request.invalid. Another user's
    // set is reported as not found (404). An email naming Bob under Alice's token gives 403, and
    // an empty TestUser gives 401.
    std::vector<Case> cases = {
        {"three different words", make(alice, small, "mix", "both"), 400, "error.exam.words"},
        {"unknown type", make(alice, set, "essay", "both"), 400, "error.request.invalid"},
        {"unknown side", make(alice, set, "mix", "pictures"), 400, "error.request.invalid"},
        {"type not a text", api->post("ai/make_exam/" + set, alice.token, {{"type", 3}}), 400, "error.validation"},
        {"bad set id", make(alice, "not-an-id", "mix", "both"), 400, "error.id.invalid"},
        {"another user's set", make(bob, set, "mix", "both"), 404, "error.set.notfound"},
        {"in another user's name",
         api->post("ai/make_exam/" + set, alice.token, {{"email", bob.email}, {"type", "mix"}}), 403,
         "error.forbidden"},
        {"without a session", make(TestUser{}, set, "mix", "both"), 401, "error.unauthorized"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.response.status, c.status) << c.what << ": " << c.response.raw;
        EXPECT_EQ(c.response.message(), c.message) << c.what;
        EXPECT_FALSE(c.response.success()) << c.what;
    }
}

VOCABY_BACKENDS(ExamsTest);
