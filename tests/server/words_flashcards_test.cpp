// Words, flashcard results and the cascade of deletes.
#include "support/Content.h"

#include <gtest/gtest.h>

using namespace vocaby::test;

class WordsFlashcardsTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        alice = signUp(*server, *api, "Alice", "alice@example.com");
        set = createSet(*api, alice, "Animals");
    }
    Json words(const std::string &setId) {
        auto r = api->get("words", alice.token,
                          {{"set_id", setId}, {"pageSize", "999999"}, {"orderBy", "_id"}, {"orderReverse", "false"}});
        EXPECT_EQ(r.status, 200) << r.raw;
        return r.data();
    }
    Json results(const std::string &setId, const std::string &passed = "") {
        std::map<std::string, std::string> q = {{"set_id", setId}, {"pageSize", "999999"}};
        if (!passed.empty()) q["passed"] = passed;
        auto r = api->get("flashcards", alice.token, q);
        EXPECT_EQ(r.status, 200) << r.raw;
        return r.data();
    }
    TestUser alice;
    Json set;
};

TEST_P(WordsFlashcardsTest, WordsAreStoredEditedAndListedInOrder) {
    Json cat = createWord(*api, alice, id(set), "cat", "gorbe");
    EXPECT_EQ(cat["set_id"], id(set));
    EXPECT_EQ(cat["image"], "");
    EXPECT_EQ(cat["from"], "en");
    auto dog = api->post("words", alice.token,
                         {{"word", "Dog"}, {"meaning", "Sag"}, {"set_id", id(set)}, {"from", "en"}, {"to", "fa"},
                          {"image", "https://example.com/dog.png"}});
    ASSERT_EQ(dog.status, 200);
    EXPECT_EQ(dog.data()["word"], "Dog") << "the client lower-cases; the server stores what it gets";
    auto edited = api->post("words/" + id(cat), alice.token,
                            {{"word", "Cat"}, {"meaning", "Gorbe"}, {"set_id", id(set)}, {"image", ""}});
    ASSERT_EQ(edited.status, 200) << edited.raw;
    EXPECT_EQ(edited.data()["word"], "Cat");
    Json list = words(id(set));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["word"], "Cat");
    EXPECT_EQ(list[1]["image"], "https://example.com/dog.png");
    for (const Json &w : list)
        for (const char *key : {"_id", "from", "to", "set_id", "word", "meaning", "image"})
            EXPECT_TRUE(w[key].is_string()) << key;
    EXPECT_EQ(api->post("words", alice.token, {{"word", ""}, {"meaning", "x"}, {"set_id", id(set)}}).status, 400);
}

TEST_P(WordsFlashcardsTest, TheLastAnswerPerWordIsTheResult) {
    Json cat = createWord(*api, alice, id(set), "cat", "gorbe");
    Json dog = createWord(*api, alice, id(set), "dog", "sag");
    auto first = answer(*api, alice, id(set), id(cat), false);
    ASSERT_EQ(first.status, 200) << first.raw;
    EXPECT_EQ(first.data()["passed"], false);
    answer(*api, alice, id(set), id(cat), true);
    answer(*api, alice, id(set), id(dog), false);
    Json all = results(id(set));
    ASSERT_EQ(all.size(), 2u) << "one result per word";
    Json passed = results(id(set), "true");
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0]["word_id"], id(cat));
    EXPECT_EQ(passed[0]["set_id"], id(set));
    EXPECT_TRUE(passed[0]["passed"].is_boolean());
    EXPECT_EQ(results(id(set), "false").size(), 1u);
    EXPECT_EQ(answer(*api, alice, id(set), id(cat), true).status, 200);

    Json other = createSet(*api, alice, "Other");
    EXPECT_EQ(answer(*api, alice, id(other), id(cat), true).status, 404) << "the word is not in that set";
    auto textPassed = api->post("flashcards", alice.token, {{"set_id", id(set)}, {"word_id", id(cat)}, {"passed", "true"}});
    EXPECT_EQ(textPassed.status, 400);

    auto reset = api->get("flashcards/delete_set/" + id(set), alice.token);
    EXPECT_EQ(reset.status, 200);
    EXPECT_TRUE(results(id(set)).empty());
    EXPECT_EQ(words(id(set)).size(), 2u) << "a reset keeps the words";
}

TEST_P(WordsFlashcardsTest, DeletesCascade) {
    Json folder = createFolder(*api, alice, "F");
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
    EXPECT_EQ(api->get("words/" + id(cat), alice.token).status, 404);

    // A set takes its words, results and folder links with it.
    EXPECT_EQ(api->get("sets/delete/" + id(set), alice.token).status, 200);
    EXPECT_EQ(api->get("sets/" + id(set), alice.token).status, 404);
    EXPECT_EQ(api->get("words", alice.token, {{"set_id", id(set)}}).status, 404);
    EXPECT_EQ(api->get("words", alice.token).data().size(), 0u) << "no word of the set is left";
    EXPECT_EQ(api->get("flashcards", alice.token).data().size(), 0u);
    EXPECT_EQ(api->get("folders/" + id(folder), alice.token).data()["sets"], Json::array());
    auto stats = api->post("/statistics/" + alice.id, alice.token, {{"firebaseAuthToken", ""}});
    EXPECT_EQ(stats.data()["total_words"], 0);
    EXPECT_EQ(stats.data()["total_flash"], 0);
    EXPECT_EQ(api->get("sets/delete/" + id(set), alice.token).status, 404) << "deleting twice";
}

TEST_P(WordsFlashcardsTest, MovingAWordToAnotherSetStartsItsPracticeAfresh) {
    Json other = createSet(*api, alice, "Other");
    Json cat = createWord(*api, alice, id(set), "cat", "gorbe");
    answer(*api, alice, id(set), id(cat), true);
    auto moved = api->post("words/" + id(cat), alice.token,
                           {{"word", "cat"}, {"meaning", "gorbe"}, {"set_id", id(other)}, {"image", ""}});
    ASSERT_EQ(moved.status, 200) << moved.raw;
    EXPECT_EQ(moved.data()["set_id"], id(other));
    EXPECT_TRUE(words(id(set)).empty());
    EXPECT_EQ(words(id(other)).size(), 1u);
    EXPECT_TRUE(results(id(set)).empty());
}

VOCABY_BACKENDS(WordsFlashcardsTest);
