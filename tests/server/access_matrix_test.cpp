// Every endpoint tried with another user's session and resources, and without a session:
// refused with 401, 403 or 404, and nothing of the owner's data changes.
#include "support/Snapshot.h"

#include <gtest/gtest.h>

using namespace vocaby::test;

namespace {

// One request in the matrix: send picks the verb from method, path is relative to the API, body
// goes out only with a POST, and what labels the row when an expectation fails.
struct Attempt
{
    // send compares this against "GET" exactly, so every other value, including a lower-case
    // "get", is sent as a POST.
    std::string method; // GET or POST
    std::string path;
    // Read only for POST attempts; send never passes it along with a GET.
    Json body;
    // Printed in front of the status and raw reply when a check fails, so the message names which
    // row of the matrix broke.
    std::string what;
};

} // namespace

// Fixture on TwoLearnersTest, which supplies api, alice and bob as used here. SetUp gives alice a
// folder, a private set inside that folder, a public set outside any folder, one word in each set
// and one answer on each. It gives bob a folder, a set and a word of his own, which the attempts
// try to mix with hers.
class AccessMatrixTest : public TwoLearnersTest
{
protected:
    void SetUp() override
    {
        TwoLearnersTest::SetUp();
        // A skipped base fixture leaves every id empty; gtest then does not run the test body, so
        // the empty ids are never sent.
        if (IsSkipped())
            return;
        // The private set is placed inside folder so that the folder routes have one of her sets
        // to expose, release or hand over.
        folder = id(createFolder(*api, alice, "Alice's folder"));
        privateSet = id(createSet(*api, alice, "Private", false, folder));
        publicSet = id(createSet(*api, alice, "Public", true));
        word = id(createWord(*api, alice, privateSet, "secret", "raz"));
        publicWord = id(createWord(*api, alice, publicSet, "open", "baz"));
        // One passed and one failed answer leave result rows on both of her sets, so the
        // flashcard, review, undo and reset routes below have data whose loss would show in the
        // snapshot.
        answer(*api, alice, privateSet, word, true);
        answer(*api, alice, publicSet, publicWord, false);
        // Bob's own resources are the other end of cross-owner moves: his folder as a place to
        // pull her sets into, his set as something to push into her folder, and his word as
        // something to move into her set.
        bobFolder = id(createFolder(*api, bob, "Bob's folder"));
        bobSet = id(createSet(*api, bob, "Bob's set"));
        bobWord = id(createWord(*api, bob, bobSet, "mine", "man"));
    }

    // GET attempts go out without their body; any other method is posted with it.
    ApiResponse send(const Attempt &a, const std::string &bearer)
    {
        return a.method == "GET" ? api->get(a.path, bearer) : api->post(a.path, bearer, a.body);
    }

    // What Bob might try against Alice's data.
    std::vector<Attempt> attempts()
    {
        // Base body for set changes and creations. It names bob's own address, so only the path
        // points at her data; each copy below changes one field, to her address or to her folder
        // as the set's folder.
        Json setBody = {{"title", "hacked"},   {"description", "x"}, {"email", bob.email},
                        {"is_public", "true"}, {"from", "en"},       {"to", "fa"}};
        Json setAsAlice = setBody;
        setAsAlice["email"] = alice.email;
        Json setIntoAliceFolder = setBody;
        setIntoAliceFolder["folder"] = folder;
        // The folder variants name bob, name her, or list her private set among the folder's sets,
        // so editing his own folder is also tried as a way to take her set.
        Json folderBody = {{"title", "hacked"}, {"image", "https://example.com/x.png"}, {"email", bob.email}};
        Json folderAsAlice = folderBody;
        folderAsAlice["email"] = alice.email;
        Json folderTakingSet = folderBody;
        folderTakingSet["sets"] = Json::array({privateSet});
        // A word aimed at her private set; wordIntoPublic retargets it to her public set, which
        // bob may read but must not change.
        Json wordBody = {{"word", "hacked"}, {"meaning", "x"}, {"set_id", privateSet}, {"image", ""}};
        Json wordIntoPublic = wordBody;
        wordIntoPublic["set_id"] = publicSet;
        // Bob's word keeps its own text and meaning and only its set_id changes, so the sole
        // change asked for is the move into her set.
        Json moveBobWord = {{"word", "mine"}, {"meaning", "man"}, {"set_id", privateSet}, {"image", ""}};
        // Her public set sits next to the private one wherever bob may read but must not change
        // it. Rows that put her address in a query or body check that the account acted on follows
        // the session and not the address given.
        return {
            {"GET", "sets?email=" + alice.email, {}, "list Alice's sets by address"},
            {"GET", "sets/" + privateSet, {}, "read a private set"},
            {"POST", "sets/" + privateSet, setBody, "change a private set"},
            {"POST", "sets/" + publicSet, setBody, "change a public set"},
            {"POST", "sets/" + privateSet, setAsAlice, "change a set in Alice's name"},
            {"POST", "sets", setAsAlice, "create a set in Alice's name"},
            {"POST", "sets", setIntoAliceFolder, "create a set inside Alice's folder"},
            {"GET", "sets/delete/" + privateSet, {}, "delete a private set"},
            {"GET", "sets/delete/" + publicSet, {}, "delete a public set"},
            {"POST", "sets/copy/" + privateSet, {{"email", bob.email}}, "copy a private set"},
            {"POST", "sets/copy/" + publicSet, {{"email", alice.email}}, "copy into Alice's account"},
            {"GET", "folders?email=" + alice.email, {}, "list Alice's folders"},
            {"GET", "folders/" + folder, {}, "read a folder"},
            {"POST", "folders/" + folder, folderBody, "change a folder"},
            {"POST", "folders", folderAsAlice, "create a folder in Alice's name"},
            {"POST", "folders/" + bobFolder, folderTakingSet, "put Alice's set in an own folder by editing"},
            {"POST", "folders/add_set/" + folder, {{"set_id", bobSet}}, "add to Alice's folder"},
            {"POST", "folders/add_set/" + bobFolder, {{"set_id", privateSet}}, "take Alice's private set"},
            {"POST", "folders/add_set/" + bobFolder, {{"set_id", publicSet}}, "take Alice's public set"},
            {"POST", "folders/remove_set/" + folder, {{"set_id", privateSet}}, "empty Alice's folder"},
            {"GET", "folders/delete/" + folder, {}, "delete a folder"},
            {"GET", "words?set_id=" + privateSet, {}, "list a private set's words"},
            {"GET", "words/" + word, {}, "read a word"},
            {"POST", "words", wordBody, "add a word to a private set"},
            {"POST", "words", wordIntoPublic, "add a word to a public set"},
            {"POST",
             "words/batch",
             {{"set_id", privateSet}, {"words", Json::array({wordBody})}},
             "add words to a private set"},
            {"POST",
             "words/batch",
             {{"set_id", publicSet}, {"words", Json::array({wordBody})}},
             "add words to a public set"},
            {"POST", "words/" + word, wordBody, "change a word"},
            {"POST", "words/" + publicWord, wordIntoPublic, "change a public set's word"},
            {"POST", "words/" + bobWord, moveBobWord, "move an own word into Alice's set"},
            {"GET", "words/delete/" + word, {}, "delete a word"},
            {"GET", "words/delete/" + publicWord, {}, "delete a public set's word"},
            {"POST",
             "search",
             {{"search", "e"}, {"email", alice.email}, {"page", "1"}, {"pageSize", "20"}},
             "search Alice's words"},
            {"GET", "flashcards?set_id=" + privateSet, {}, "read results of a private set"},
            {"GET", "flashcards?set_id=" + publicSet, {}, "read results of a public set"},
            {"POST", "flashcards", {{"set_id", privateSet}, {"word_id", word}, {"passed", false}}, "answer for Alice"},
            {"POST",
             "flashcards",
             {{"set_id", publicSet}, {"word_id", publicWord}, {"passed", true}},
             "answer on a public set"},
            {"POST",
             "flashcards",
             {{"set_id", bobSet}, {"word_id", word}, {"passed", false}},
             "answer Alice's word in an own set"},
            {"GET", "review/words?set_id=" + privateSet, {}, "read the due words of a private set"},
            {"GET", "review/words?set_id=" + publicSet, {}, "read the due words of a public set"},
            {"POST", "review/undo", Json::object(), "take back Alice's last answer"},
            {"GET", "flashcards/delete_set/" + privateSet, {}, "reset a private set"},
            {"GET", "flashcards/delete_set/" + publicSet, {}, "reset a public set"},
            {"POST", "ai/make_exam/" + privateSet, {{"email", bob.email}, {"type", "mix"}}, "an exam of a private set"},
            {"POST", "ai/make_exam/" + publicSet, {{"email", bob.email}, {"type", "mix"}}, "an exam of a public set"},
            {"POST", "/statistics/" + alice.id, {{"firebaseAuthToken", ""}}, "read Alice's statistics"},
            {"POST",
             "change-password/" + alice.id,
             {{"email", alice.email}, {"password", bob.password}, {"new_password", "taken-over"}},
             "change Alice's password"},
            {"POST", "user/language/" + alice.id, {{"language", "de"}}, "change Alice's language"},
            {"POST",
             "update_user",
             {{"email", alice.email}, {"notificationToken", "bobs-device"}},
             "register a device for Alice"},
            {"GET", "account/export?email=" + alice.email, {}, "export Alice's data"},
            {"POST",
             "account/delete",
             {{"email", alice.email}, {"password", alice.password}},
             "delete Alice's account with her password"},
            {"POST",
             "account/delete",
             {{"email", alice.email}, {"password", bob.password}},
             "delete Alice's account with an own password"},
        };
    }

    // Routes that serve only the caller's own data, so another session reads its own: they
    // must still refuse a request without a session.
    std::vector<Attempt> ownDataRoutes()
    {
        // These routes take no id and no address, so with bob's token they would answer with his
        // own data; only the test without a session sends them.
        return {
            {"GET", "review/due", {}, "count the due words"},
            {"GET", "review/words", {}, "list the due words of all sets"},
            {"GET", "review/history", {}, "read the study history"},
            {"GET", "review/settings", {}, "read the review settings"},
            {"POST",
             "review/settings",
             {{"new_per_day", 0}, {"time_zone", "Asia/Tokyo"}},
             "change the review settings"},
            {"GET", "account/export", {}, "export the account"},
        };
    }

    // Ids as the create calls returned them. attempts reads them, so it yields useful paths only
    // after SetUp has filled them in.
    std::string folder, privateSet, publicSet, word, publicWord, bobFolder, bobSet, bobWord;
};

TEST_P(AccessMatrixTest, AnotherUsersSessionIsRefusedAndChangesNothing)
{
    // Both learners are snapshotted once before all attempts and compared once after, so any
    // change fails the test but does not tell which attempt caused it.
    Json before = snapshot(*api, alice);
    Json bobBefore = snapshot(*api, bob);
    for (const Attempt &a : attempts()) {
        auto r = send(a, bob.token);
        // 404 is accepted beside 403 because a route may answer as if the resource were not there.
        // A 401 fails this check, since bob's session is valid.
        EXPECT_TRUE(r.status == 403 || r.status == 404) << a.what << ": " << r.status << " " << r.raw;
        EXPECT_FALSE(r.success()) << a.what;
        // A refusal must still be JSON, with exactly this content type.
        EXPECT_EQ(r.contentType, "application/json; charset=utf-8") << a.what;
    }
    EXPECT_EQ(snapshot(*api, alice), before);
    // The other direction: no attempt may copy, move or attach any of her data into his account.
    EXPECT_EQ(snapshot(*api, bob), bobBefore) << "Bob's own data did not take in any of Alice's";
    // Her own password still logs her in, which shows that neither the password change nor either
    // deletion attempt took effect. The login route is called with the client token, as in the
    // account tests.
    EXPECT_EQ(api->post("login", server->clientToken(), {{"email", alice.email}, {"password", alice.password}}).status,
              200);
}

TEST_P(AccessMatrixTest, WithoutASessionEveryDataEndpointAnswers401)
{
    Json before = snapshot(*api, alice);
    // Three bearers: none at all, the client token, which opens only the account forms, and a
    // made-up string of 43 'A' characters that matches no session.
    for (const std::string bearer : {std::string(), server->clientToken(), std::string(43, 'A')}) {
        // The list is rebuilt for each bearer: every attempt, plus the own-data routes that bob's
        // token could not be refused on.
        std::vector<Attempt> all = attempts();
        for (const Attempt &own : ownDataRoutes())
            all.push_back(own);
        for (const Attempt &a : all) {
            auto r = send(a, bearer);
            // Every route, the own-data ones included, must answer 401 with error.unauthorized; a
            // 403 or 404 here would fail just as a 200 would.
            EXPECT_EQ(r.status, 401) << a.what << ": " << r.raw;
            EXPECT_EQ(r.message(), "error.unauthorized") << a.what;
        }
    }
    EXPECT_EQ(snapshot(*api, alice), before);
}

// Her public set, which the matrix refuses to change, must still be readable and copyable by bob,
// so the refusals above cannot pass merely by shutting everything.
TEST_P(AccessMatrixTest, PublicSetsStayReadableAndCopyable)
{
    EXPECT_EQ(api->get("sets/" + publicSet, bob.token).status, 200);
    // Exactly one word comes back, publicWord, the only word in that set.
    EXPECT_EQ(api->get("words", bob.token, {{"set_id", publicSet}}).data().size(), 1u);
    EXPECT_EQ(api->post("sets/copy/" + publicSet, bob.token, {{"email", bob.email}}).status, 200);
}

TEST_P(AccessMatrixTest, AnOwnExportHoldsNothingOfAnotherLearner)
{
    auto r = api->get("account/export", bob.token);
    ASSERT_EQ(r.status, 200) << r.raw;
    // The whole export is dumped to one string, and each of her ids, her address, her private
    // word's text and her name is searched for in it, so her data cannot turn up under any key.
    const std::string document = r.data().dump();
    for (const std::string &alices : {alice.id, alice.email, folder, privateSet, publicSet, word, publicWord,
                                      std::string("secret"), std::string("Alice")})
        EXPECT_EQ(document.find(alices), std::string::npos) << alices << " is in Bob's export";
    // His own word must be there, so the absence checks cannot pass on an empty export.
    EXPECT_NE(document.find(bobWord), std::string::npos);
}

TEST_P(AccessMatrixTest, DeletingAnOwnAccountLeavesAnotherLearnersDataAsItWas)
{
    // Bob holds a copy of Alice's public set and an answer on it; they go with his account.
    auto copy = api->post("sets/copy/" + publicSet, bob.token, {{"email", bob.email}});
    ASSERT_EQ(copy.status, 200) << copy.raw;
    // The copy's id comes from the copy reply; the copied set must hold her single word.
    Json copied = api->get("words", bob.token, {{"set_id", id(copy.data())}}).data();
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(answer(*api, bob, id(copy.data()), id(copied[0]), true).status, 200);
    // Taken after his copy and answer, so the comparison covers only what his deletion does.
    Json before = snapshot(*api, alice);
    auto r = api->post("account/delete", bob.token, {{"email", bob.email}, {"password", bob.password}});
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(snapshot(*api, alice), before);
    EXPECT_EQ(api->get("sets/" + publicSet, alice.token).status, 200);
    // His old token gets 401 once the account is gone.
    EXPECT_EQ(api->get("sets", bob.token, {{"email", bob.email}}).status, 401) << "Bob's session ends with his account";
}

// Instantiates this fixture's TEST_P cases; without this line none of them run.
VOCABY_BACKENDS(AccessMatrixTest);
