// Malformed, mistyped, oversized and out-of-range input: a 4xx envelope, no crash,
// no partial write.
#include "support/Snapshot.h"

#include <gtest/gtest.h>

using namespace vocaby::test;

// SetUp gives alice a folder, a set and a word, so every path in postPaths names an id that
// exists.
class BadInputTest : public ServerTest
{
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // ServerTest::SetUp may skip the test; returning then avoids calling a server that is not
        // there.
        if (IsSkipped())
            return;
        alice = signUp(*server, *api, "Alice", "alice@example.com");
        folder = id(createFolder(*api, alice, "F"));
        set = id(createSet(*api, alice, "S"));
        word = id(createWord(*api, alice, set, "cat", "gorbe"));
    }
    // Mixes routes that take alice's session token with four account routes that take the client
    // token; the bearer for each is chosen in BodiesThatAreNotJsonObjects.
    std::vector<std::string> postPaths()
    {
        return {"sets",
                "sets/" + set,
                "sets/copy/" + set,
                "folders",
                "folders/" + folder,
                "folders/add_set/" + folder,
                "folders/remove_set/" + folder,
                "words",
                "words/" + word,
                "search",
                "flashcards",
                "/statistics/" + alice.id,
                "user/language/" + alice.id,
                "change-password/" + alice.id,
                "update_user",
                "register",
                "login",
                "forgot-password",
                "resend-activation"};
    }
    TestUser alice;
    std::string folder, set, word;
};

TEST_P(BadInputTest, BodiesThatAreNotJsonObjects)
{
    // The snapshot taken after the requests must match this one, which shows that no refused
    // request wrote anything.
    Json before = snapshot(*api, alice);
    // Each pair is a raw body and the message key it must get. Bodies that do not parse give
    // error.body.json, and parsed values other than an object give error.body.object. Two objects
    // back to back count as a parse failure.
    const std::vector<std::pair<std::string, std::string>> bodies = {
        {"", "error.body.json"},
        {"{", "error.body.json"},
        {"not json", "error.body.json"},
        {"[1,2]", "error.body.object"},
        {"\"text\"", "error.body.object"},
        {"42", "error.body.object"},
        {"{\"title\": \"\xff\xfe\"}", "error.body.json"},
        {"{\"a\":1}{\"b\":2}", "error.body.json"},
    };
    for (const std::string &path : postPaths()) {
        for (const auto &[body, key] : bodies) {
            // register, login, forgot-password and resend-activation are sent with the server's
            // client token, and the rest with alice's token.
            std::string bearer =
                path == "register" || path == "login" || path == "forgot-password" || path == "resend-activation"
                ? server->clientToken()
                : alice.token;
            auto r = api->postRaw(path, bearer, body);
            EXPECT_EQ(r.status, 400) << path << " " << body;
            EXPECT_EQ(r.message(), key) << path << " " << body;
            // Even refusals must come back as JSON with a UTF-8 charset.
            EXPECT_EQ(r.contentType, "application/json; charset=utf-8");
        }
    }
    EXPECT_EQ(snapshot(*api, alice), before);
}

TEST_P(BadInputTest, WrongTypesMissingFieldsAndOverlongTexts)
{
    Json before = snapshot(*api, alice);
    // Lengths the title and word cases below expect to be refused.
    std::string longTitle(201, 't');
    std::string longWord(1001, 'w');
    struct Case
    {
        std::string path;
        Json body;
        std::string field;
    };
    // Each case names the field that must appear under "form" in the reply, so the server must say
    // which field it refused, not only that it refused.
    const std::vector<Case> cases = {
        {"sets", {{"title", 5}, {"email", alice.email}, {"from", "en"}, {"to", "fa"}}, "title"},
        {"sets", {{"title", "T"}, {"email", alice.email}, {"from", "en"}, {"to", "fa"}, {"is_public", 1}}, "is_public"},
        {"sets", {{"email", alice.email}, {"from", "en"}, {"to", "fa"}}, "title"},
        {"sets", {{"title", longTitle}, {"email", alice.email}, {"from", "en"}, {"to", "fa"}}, "title"},
        {"sets", {{"title", "T"}, {"email", alice.email}, {"from", "e n"}, {"to", "fa"}}, "from"},
        {"sets", {{"title", "T"}, {"email", alice.email}, {"from", "en"}, {"to", "fa"}, {"folder", "123"}}, "folder"},
        {"sets/" + set, {{"description", std::string(5001, 'd')}}, "description"},
        {"folders", {{"title", Json::array()}, {"image", ""}, {"email", alice.email}}, "title"},
        {"folders/" + folder, {{"title", "F"}, {"sets", "not-a-list"}}, "sets"},
        {"folders/" + folder, {{"title", "F"}, {"sets", Json::array({"123"})}}, "sets"},
        {"folders/add_set/" + folder, Json::object(), "set_id"},
        {"folders/add_set/" + folder, {{"set_id", 7}}, "set_id"},
        {"words", {{"word", longWord}, {"meaning", "m"}, {"set_id", set}}, "word"},
        {"words", {{"word", "w"}, {"meaning", nullptr}, {"set_id", set}}, "meaning"},
        {"words", {{"word", "w"}, {"meaning", "m"}, {"set_id", set + "0"}}, "set_id"},
        {"words", {{"word", "w"}, {"meaning", "m"}, {"set_id", set}, {"image", "file:///etc/passwd"}}, "image"},
        {"words/" + word, {{"word", Json::object()}}, "word"},
        {"flashcards", {{"set_id", set}, {"word_id", word}}, "passed"},
        {"flashcards", {{"set_id", set}, {"word_id", word}, {"passed", 1}}, "passed"},
        {"search", {{"search", 5}, {"email", alice.email}}, "search"},
        {"search", {{"search", "a"}, {"email", alice.email}, {"page", "first"}}, "page"},
        {"search", {{"search", "a"}, {"email", alice.email}, {"page", "0"}}, "page"},
        {"user/language/" + alice.id, {{"language", 1}}, "language"},
        {"update_user", {{"email", alice.email}, {"notificationToken", 12}}, "notificationToken"},
    };
    // Each case is checked by its status, by success() being false and by the form field; logged
    // bodies are cut short to keep failures readable.
    for (const Case &c : cases) {
        auto r = api->post(c.path, alice.token, c.body);
        EXPECT_EQ(r.status, 400) << c.path << " " << c.body.dump().substr(0, 120) << " -> " << r.raw.substr(0, 200);
        EXPECT_FALSE(r.success());
        EXPECT_TRUE(r.body.contains("form") && r.body["form"].contains(c.field))
            << c.path << " " << c.field << " -> " << r.raw.substr(0, 200);
    }
    EXPECT_EQ(snapshot(*api, alice), before);
}

TEST_P(BadInputTest, IdentifiersMustBeTwentyFourHexDigits)
{
    Json before = snapshot(*api, alice);
    // Too short, not hex, one digit too many, one too few, and a set id whose start is replaced by
    // a percent escape.
    for (const std::string bad : {std::string("123"), std::string("zzzzzzzzzzzzzzzzzzzzzzzz"), set + "0", set.substr(1),
                                  "%00" + set.substr(3)}) {
        // Every GET route with an id in its path must refuse each bad id with 400 and
        // error.id.invalid.
        for (const std::string path : {"sets/delete/", "folders/delete/", "words/delete/", "flashcards/delete_set/",
                                       "sets/", "folders/", "words/"}) {
            auto r = api->get(path + bad, alice.token);
            EXPECT_EQ(r.status, 400) << path << bad;
            EXPECT_EQ(r.message(), "error.id.invalid") << path << bad;
        }
        EXPECT_EQ(api->post("sets/" + bad, alice.token, {{"title", "x"}}).status, 400);
        EXPECT_EQ(api->post("/statistics/" + bad, alice.token, {{"firebaseAuthToken", ""}}).status, 400);
        EXPECT_EQ(api->get("words", alice.token, {{"set_id", bad}}).status, 400);
    }
    // Well-formed identifiers that name nothing.
    EXPECT_EQ(api->get("sets/delete/0123456789abcdef01234567", alice.token).status, 404);
    EXPECT_EQ(api->get("words/delete/0123456789abcdef01234567", alice.token).status, 404);
    EXPECT_EQ(snapshot(*api, alice), before);
}

TEST_P(BadInputTest, OversizedBodiesAreRefusedWhole)
{
    Json before = snapshot(*api, alice);
    // The title alone is 3 * 1024 * 1024 = 3,145,728 bytes, with the rest of a valid set body
    // around it.
    std::string huge = "{\"title\":\"" + std::string(3 * 1024 * 1024, 'x') + "\",\"email\":\"" + alice.email
        + "\",\"from\":\"en\",\"to\":\"fa\"}";
    auto r = api->postRaw("sets", alice.token, huge);
    // 413 with error.body.large, not the field error that a 201-character title gets, shows the
    // size is what is refused.
    EXPECT_EQ(r.status, 413);
    EXPECT_EQ(r.message(), "error.body.large");
    EXPECT_EQ(r.contentType, "application/json; charset=utf-8");
    // The server is still there and the data is unchanged.
    EXPECT_EQ(snapshot(*api, alice), before);
}

VOCABY_BACKENDS(BadInputTest);
