// Words, flashcard results and the cascade of deletes.
#include "support/Content.h"

#include <gtest/gtest.h>

using namespace vocaby::test;

// Fixture for the word and flashcard tests: each test starts with a freshly signed-up Alice who
// owns one set named "Animals", and every helper request is made with her token.
class WordsFlashcardsTest : public ServerTest
{
protected:
    void SetUp() override
    {
        // The base SetUp can mark the test as skipped; returning early then leaves alice and set
        // unset, so nothing else is created.
        ServerTest::SetUp();
        if (IsSkipped())
            return;
        alice = signUp(*server, *api, "Alice", "alice@example.com");
        set = createSet(*api, alice, "Animals");
    }
    // Fetches a set's words on one page, with pageSize large enough to hold every word, sorted by
    // _id ascending; tests rely on this to read words back in creation order. A failed status is
    // only recorded, and the data is still returned.
    Json words(const std::string &setId)
    {
        auto r = api->get("words", alice.token,
                          {{"set_id", setId}, {"pageSize", "999999"}, {"orderBy", "_id"}, {"orderReverse", "false"}});
        EXPECT_EQ(r.status, 200) << r.raw;
        return r.data();
    }
    // Fetches a set's flashcard results; an empty passed leaves the filter off so all results come
    // back, while "true" or "false" is sent as query text to filter on the passed flag.
    Json results(const std::string &setId, const std::string &passed = "")
    {
        std::map<std::string, std::string> q = {{"set_id", setId}, {"pageSize", "999999"}};
        if (!passed.empty())
            q["passed"] = passed;
        auto r = api->get("flashcards", alice.token, q);
        EXPECT_EQ(r.status, 200) << r.raw;
        return r.data();
    }
    TestUser alice;
    Json set;
};

TEST_P(WordsFlashcardsTest, WordsAreStoredEditedAndListedInOrder)
{
    Json cat = createWord(*api, alice, id(set), "cat", "gorbe");
    EXPECT_EQ(cat["set_id"], id(set));
    // A word created without an image comes back with an empty text, not a missing member.
    EXPECT_EQ(cat["image"], "");
    EXPECT_EQ(cat["from"], "en");
    auto dog = api->post("words", alice.token,
                         {{"word", "Dog"},
                          {"meaning", "Sag"},
                          {"set_id", id(set)},
                          {"from", "en"},
                          {"to", "fa"},
                          {"image", "https://example.com/dog.png"}});
    ASSERT_EQ(dog.status, 200);
    EXPECT_EQ(dog.data()["word"], "Dog") << "the client lower-cases; the server stores what it gets";
    // Posting to words/<id> edits that word; from and to are left out here, and the list read
    // below still shows Cat as the first entry.
    auto edited = api->post("words/" + id(cat), alice.token,
                            {{"word", "Cat"}, {"meaning", "Gorbe"}, {"set_id", id(set)}, {"image", ""}});
    ASSERT_EQ(edited.status, 200) << edited.raw;
    EXPECT_EQ(edited.data()["word"], "Cat");
    Json list = words(id(set));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["word"], "Cat");
    EXPECT_EQ(list[1]["image"], "https://example.com/dog.png");
    // Every listed member, ids included, must be a JSON string, never null or a number.
    for (const Json &w : list)
        for (const char *key : {"_id", "from", "to", "set_id", "word", "meaning", "image"})
            EXPECT_TRUE(w[key].is_string()) << key;
    EXPECT_EQ(api->post("words", alice.token, {{"word", ""}, {"meaning", "x"}, {"set_id", id(set)}}).status, 400);
}

TEST_P(WordsFlashcardsTest, AListIsWrittenAsEachWordIsWrittenAlone)
{
    // Texts a hand-written JSON writer could get wrong; the list is written row by row, a
    // single word through the tree writer: the two must agree to the byte.
    const std::string texts[] = {"quote \" and \\ back", "tab \t line \n return \r", "\x01\b\f\x1f\x7f controls",
                                 "سلام — 中文 😀 \xe2\x80\xa8", " spaces "};
    for (const std::string &text : texts)
        createWord(*api, alice, id(set), text, text + " meaning");
    auto r = api->get("words", alice.token,
                      {{"set_id", id(set)}, {"pageSize", "999999"}, {"orderBy", "_id"}, {"orderReverse", "false"}});
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.contentType, "application/json; charset=utf-8");
    // Re-serialising the parsed body reproduces the raw bytes only if the server wrote compact
    // JSON, kept its member order and escaped each text the same way.
    EXPECT_EQ(r.raw, r.body.dump()) << "compact, in the members' order, escaped as the tree writer escapes";
    ASSERT_EQ(r.data().size(), std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const Json &listed = r.data()[i];
        EXPECT_EQ(listed["word"], texts[i]);
        // Each word is fetched alone by its _id so that its dump can be compared byte for byte
        // with the same word's entry in the list.
        auto alone = api->get("words/" + listed["_id"].get<std::string>(), alice.token);
        ASSERT_EQ(alone.status, 200);
        EXPECT_EQ(listed.dump(), alone.data().dump());
    }
    std::vector<std::string> members;
    for (auto it = r.body.begin(); it != r.body.end(); ++it)
        members.push_back(it.key());
    // The envelope members must appear in exactly this order, with paging last.
    EXPECT_EQ(members, (std::vector<std::string>{"success", "message", "data", "paging"}));
    EXPECT_EQ(r.body["paging"]["count"], 5);
    EXPECT_EQ(r.body["paging"]["total"], 5);
}

TEST_P(WordsFlashcardsTest, ABatchIsStoredInItsOrderAndRefusesWordByWord)
{
    Json cat = createWord(*api, alice, id(set), "cat", "gorbe");
    Json batch = Json::array();
    // Three hundred valid words; the entries changed below test refusals and optional fields in
    // place.
    for (int i = 0; i < 300; ++i)
        batch.push_back({{"word", "word" + std::to_string(i)}, {"meaning", "meaning" + std::to_string(i)}});
    // A word of 1001 characters is refused, so the word length limit is below 1001.
    batch[10]["word"] = std::string(1001, 'w');      // too long
    batch[20] = {{"word", "w"}, {"meaning", ""}};    // empty meaning
    batch[30] = {{"word", 7}, {"meaning", "seven"}}; // not a text
    // A plain text instead of an object is refused with error.body.object and has no form to
    // check.
    batch[40] = "not an object";
    batch[50]["to"] = "de";
    batch[60]["image"] = "https://example.com/x.png";
    auto r = api->post("words/batch", alice.token, {{"set_id", id(set)}, {"words", batch}});
    ASSERT_EQ(r.status, 200) << r.raw;
    ASSERT_EQ(r.data().size(), 300u);
    // Maps a batch index to the expected message and the form field that must show success false;
    // an empty field name skips the form check.
    const std::map<int, std::pair<std::string, std::string>> refused = {{10, {"error.validation", "word"}},
                                                                        {20, {"error.validation", "meaning"}},
                                                                        {30, {"error.validation", "word"}},
                                                                        {40, {"error.body.object", ""}}};
    for (int i = 0; i < 300; ++i) {
        const Json &item = r.data()[i];
        auto no = refused.find(i);
        // Refusals are reported item by item at the same index: success is false only for the four
        // indices in refused, and the other 296 are still stored.
        EXPECT_EQ(item["success"], no == refused.end()) << i;
        if (no == refused.end()) {
            EXPECT_EQ(item["data"]["word"], batch[i]["word"]) << i;
            EXPECT_EQ(item["data"]["set_id"], id(set)) << i;
            continue;
        }
        EXPECT_EQ(item["message"], no->second.first) << i;
        if (!no->second.second.empty())
            EXPECT_EQ(item["form"][no->second.second]["success"], false) << i << item.dump();
    }
    Json list = words(id(set));
    // The cat word plus the accepted batch items: 1 + 300 - 4 = 297 words.
    ASSERT_EQ(list.size(), 1u + 300u - refused.size());
    EXPECT_EQ(list[0]["_id"], id(cat)) << "the batch comes after the words before it";
    std::size_t at = 1;
    for (int i = 0; i < 300; ++i) {
        if (refused.count(i))
            continue;
        EXPECT_EQ(list[at]["word"], batch[i]["word"]) << "stored in the batch's order: " << i;
        EXPECT_EQ(list[at]["from"], "en");
        // Unless an item gives it, to is stored as "fa" and from as "en"; only item 50 overrides
        // to, with "de".
        EXPECT_EQ(list[at]["to"], i == 50 ? "de" : "fa");
        EXPECT_EQ(list[at]["image"], i == 60 ? "https://example.com/x.png" : "");
        ++at;
    }

    // Refused as a whole: another learner's set, an unknown set, no list, too many words.
    TestUser bob = signUp(*server, *api, "Bob Brown", "bob@example.com");
    Json one = Json::array({{{"word", "x"}, {"meaning", "y"}}});
    // Another learner's set answers 404, the same as a set that does not exist.
    EXPECT_EQ(api->post("words/batch", bob.token, {{"set_id", id(set)}, {"words", one}}).status, 404);
    // An id that names no set fails the whole batch with error.set.notfound.
    EXPECT_EQ(api->post("words/batch", alice.token, {{"set_id", std::string(24, 'a')}, {"words", one}}).message(),
              "error.set.notfound");
    auto noList = api->post("words/batch", alice.token, {{"set_id", id(set)}, {"words", "x"}});
    EXPECT_EQ(noList.status, 400);
    EXPECT_EQ(noList.body["form"]["words"]["error"], "error.field.type");
    // Leaving out set_id is reported on the form under set_id as error.field.required.
    EXPECT_EQ(api->post("words/batch", alice.token, {{"words", one}}).body["form"]["set_id"]["error"],
              "error.field.required");
    Json many = Json::array();
    // A list of 1001 items is refused as a whole with 413 and error.body.large, so the item limit
    // lies between 300 and 1000.
    for (int i = 0; i < 1001; ++i)
        many.push_back({{"word", "x"}, {"meaning", "y"}});
    auto tooMany = api->post("words/batch", alice.token, {{"set_id", id(set)}, {"words", many}});
    EXPECT_EQ(tooMany.status, 413);
    EXPECT_EQ(tooMany.message(), "error.body.large");
    // An empty list succeeds and returns an empty array.
    auto empty = api->post("words/batch", alice.token, {{"set_id", id(set)}, {"words", Json::array()}});
    EXPECT_EQ(empty.status, 200);
    EXPECT_EQ(empty.data(), Json::array());
    // The refused batches stored nothing, so the count still equals the 297 read earlier.
    EXPECT_EQ(words(id(set)).size(), list.size()) << "nothing more was stored";
}

TEST_P(WordsFlashcardsTest, TheLastAnswerPerWordIsTheResult)
{
    Json cat = createWord(*api, alice, id(set), "cat", "gorbe");
    Json dog = createWord(*api, alice, id(set), "dog", "sag");
    // Cat is answered false and then true, and dog is answered false.
    auto first = answer(*api, alice, id(set), id(cat), false);
    ASSERT_EQ(first.status, 200) << first.raw;
    EXPECT_EQ(first.data()["passed"], false);
    answer(*api, alice, id(set), id(cat), true);
    answer(*api, alice, id(set), id(dog), false);
    Json all = results(id(set));
    // Cat was answered twice, yet there is one result per word, so the later answer replaces the
    // earlier one.
    ASSERT_EQ(all.size(), 2u) << "one result per word";
    // Cat's last answer was true and dog's was false, so each filter finds exactly one result.
    Json passed = results(id(set), "true");
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0]["word_id"], id(cat));
    EXPECT_EQ(passed[0]["set_id"], id(set));
    EXPECT_TRUE(passed[0]["passed"].is_boolean());
    EXPECT_EQ(results(id(set), "false").size(), 1u);
    // Answering a word that already has a result still succeeds.
    EXPECT_EQ(answer(*api, alice, id(set), id(cat), true).status, 200);

    Json other = createSet(*api, alice, "Other");
    // The word must belong to the set given; answering it under another of Alice's sets gives 404.
    EXPECT_EQ(answer(*api, alice, id(other), id(cat), true).status, 404) << "the word is not in that set";
    // The text "true" is refused with 400, so passed must be a JSON boolean.
    auto textPassed =
        api->post("flashcards", alice.token, {{"set_id", id(set)}, {"word_id", id(cat)}, {"passed", "true"}});
    EXPECT_EQ(textPassed.status, 400);

    // A GET on delete_set clears every result of the set and leaves its words in place.
    auto reset = api->get("flashcards/delete_set/" + id(set), alice.token);
    EXPECT_EQ(reset.status, 200);
    EXPECT_TRUE(results(id(set)).empty());
    EXPECT_EQ(words(id(set)).size(), 2u) << "a reset keeps the words";
}

TEST_P(WordsFlashcardsTest, DeletesCascade)
{
    Json folder = createFolder(*api, alice, "F");
    // Links the set into the folder so that the set delete below has a folder link to remove; the
    // response is not checked.
    api->post("folders/add_set/" + id(folder), alice.token, {{"set_id", id(set)}});
    Json cat = createWord(*api, alice, id(set), "cat", "gorbe");
    Json dog = createWord(*api, alice, id(set), "dog", "sag");
    answer(*api, alice, id(set), id(cat), true);
    answer(*api, alice, id(set), id(dog), true);

    // A word takes its result with it.
    EXPECT_EQ(api->get("words/delete/" + id(cat), alice.token).status, 200);
    EXPECT_EQ(words(id(set)).size(), 1u);
    Json left = results(id(set));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["word_id"], id(dog));
    // The deleted word itself can no longer be fetched.
    EXPECT_EQ(api->get("words/" + id(cat), alice.token).status, 404);

    // A set takes its words, results and folder links with it.
    EXPECT_EQ(api->get("sets/delete/" + id(set), alice.token).status, 200);
    EXPECT_EQ(api->get("sets/" + id(set), alice.token).status, 404);
    // Listing the words of a deleted set answers 404, while listing without set_id returns an
    // empty array.
    EXPECT_EQ(api->get("words", alice.token, {{"set_id", id(set)}}).status, 404);
    EXPECT_EQ(api->get("words", alice.token).data().size(), 0u) << "no word of the set is left";
    EXPECT_EQ(api->get("flashcards", alice.token).data().size(), 0u);
    EXPECT_EQ(api->get("folders/" + id(folder), alice.token).data()["sets"], Json::array());
    // Alice's only set is gone, so both the word total and the flashcard total must read 0.
    auto stats = api->post("/statistics/" + alice.id, alice.token, {{"firebaseAuthToken", ""}});
    EXPECT_EQ(stats.data()["total_words"], 0);
    EXPECT_EQ(stats.data()["total_flash"], 0);
    // A second delete of the same set finds nothing and answers 404.
    EXPECT_EQ(api->get("sets/delete/" + id(set), alice.token).status, 404) << "deleting twice";
}

TEST_P(WordsFlashcardsTest, MovingAWordToAnotherSetStartsItsPracticeAfresh)
{
    Json other = createSet(*api, alice, "Other");
    Json cat = createWord(*api, alice, id(set), "cat", "gorbe");
    answer(*api, alice, id(set), id(cat), true);
    // Editing a word with another set_id moves it to that set.
    auto moved = api->post("words/" + id(cat), alice.token,
                           {{"word", "cat"}, {"meaning", "gorbe"}, {"set_id", id(other)}, {"image", ""}});
    ASSERT_EQ(moved.status, 200) << moved.raw;
    EXPECT_EQ(moved.data()["set_id"], id(other));
    EXPECT_TRUE(words(id(set)).empty());
    EXPECT_EQ(words(id(other)).size(), 1u);
    // The result recorded under the old set is removed when the word is moved.
    EXPECT_TRUE(results(id(set)).empty());
}

// TEST_P tests only run once the suite is instantiated with parameters, and this line does that
// for this fixture.
VOCABY_BACKENDS(WordsFlashcardsTest);
