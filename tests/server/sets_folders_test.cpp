// Sets and folders: the text-valued bodies, computed counters, membership from both
// sides, public listing and copying.
#include "support/Content.h"

#include <gtest/gtest.h>

using namespace vocaby::test;

class SetsFoldersTest : public TwoLearnersTest
{
protected:
    // emplace adds pageSize 999999 only when the caller's query has none, so that the whole list
    // comes in one page. The data is returned even when the status check has already failed.
    Json listSets(const TestUser &u, std::map<std::string, std::string> query)
    {
        query.emplace("pageSize", "999999");
        auto r = api->get("sets", u.token, query);
        EXPECT_EQ(r.status, 200) << r.raw;
        EXPECT_TRUE(r.body["paging"].is_object());
        return r.data();
    }
};

TEST_P(SetsFoldersTest, SetRecordsCarryTheComputedCounters)
{
    Json set = createSet(*api, alice, "Animals");
    EXPECT_EQ(set["email"], alice.email);
    EXPECT_EQ(set["is_public"], false);
    EXPECT_EQ(set["from"], "en");
    EXPECT_EQ(set["to"], "fa");
    EXPECT_EQ(set["words_count"], 0);
    EXPECT_EQ(set["folders"], Json::array());
    std::vector<std::string> words;
    for (const char *w : {"cat", "dog", "bird"})
        words.push_back(id(createWord(*api, alice, id(set), w, "x")));
    answer(*api, alice, id(set), words[0], true);
    answer(*api, alice, id(set), words[1], true);
    answer(*api, alice, id(set), words[2], false);
    Json listed = listSets(alice, {{"email", alice.email}});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["words_count"], 3);
    EXPECT_EQ(listed[0]["flashcard_passed_count"], 2);
    // 2 of 3 words passed is 66.66 %, which the server reports as 66; it reaches 100 once the
    // third word passes.
    EXPECT_EQ(listed[0]["flashcard_percentage"], 66) << "rounded down: 100 only when every word is known";
    EXPECT_TRUE(listed[0]["words_count"].is_number_integer());
    answer(*api, alice, id(set), words[2], true);
    EXPECT_EQ(listSets(alice, {{"email", alice.email}})[0]["flashcard_percentage"], 100);
}

TEST_P(SetsFoldersTest, UpdateAcceptsTextValuesAndKeepsOmittedMembers)
{
    Json set = createSet(*api, alice, "Animals");
    // All values are sent as text, including is_public as "true"; the reply carries the stored
    // types.
    auto r = api->post("sets/" + id(set), alice.token,
                       {{"title", "Pets"},
                        {"description", "home"},
                        {"email", alice.email},
                        {"from", "de"},
                        {"to", "fr"},
                        {"is_public", "true"}});
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.data()["title"], "Pets");
    EXPECT_EQ(r.data()["is_public"], true);
    EXPECT_EQ(r.data()["from"], "de");
    // A body with only is_public keeps the title set by the previous update.
    auto partial = api->post("sets/" + id(set), alice.token, {{"is_public", "false"}});
    EXPECT_EQ(partial.data()["title"], "Pets");
    EXPECT_EQ(partial.data()["is_public"], false);
    // Only "true" and "false" are accepted as text booleans, and a whitespace-only title is
    // refused.
    EXPECT_EQ(api->post("sets/" + id(set), alice.token, {{"is_public", "yes"}}).status, 400);
    EXPECT_EQ(api->post("sets/" + id(set), alice.token, {{"title", "  "}}).status, 400);
}

TEST_P(SetsFoldersTest, ListsPageAndComeWholeForTheLargePageSize)
{
    for (int i = 0; i < 25; ++i)
        createSet(*api, alice, "Set " + std::to_string(100 + i));
    EXPECT_EQ(listSets(alice, {{"email", alice.email}}).size(), 25u);
    // Page 2 of 25 sets at 10 per page shows results 11–20 and leaves toEnd = 25 - 20 = 5. The
    // paging object has exactly 11 members.
    auto page2 = api->get("sets", alice.token, {{"email", alice.email}, {"page", "2"}, {"pageSize", "10"}});
    ASSERT_EQ(page2.status, 200);
    EXPECT_EQ(page2.data().size(), 10u);
    EXPECT_EQ(page2.data()[0]["title"], "Set 110") << "ordered by _id, oldest first";
    const Json &p = page2.body["paging"];
    EXPECT_EQ(p["total"], 25);
    EXPECT_EQ(p["count"], 10);
    EXPECT_EQ(p["page"], 2);
    EXPECT_EQ(p["pageSize"], 10);
    EXPECT_EQ(p["rangeFrom"], 11);
    EXPECT_EQ(p["rangeTo"], 20);
    EXPECT_EQ(p["toEnd"], 5);
    EXPECT_EQ(p["disableFirst"], false);
    EXPECT_EQ(p["disableLast"], false);
    EXPECT_EQ(p["orderBy"], "_id");
    EXPECT_EQ(p["orderReverse"], false);
    EXPECT_EQ(p.size(), 11u);
    auto reversed =
        api->get("sets", alice.token, {{"email", alice.email}, {"orderReverse", "true"}, {"pageSize", "1"}});
    EXPECT_EQ(reversed.data()[0]["title"], "Set 124");
    EXPECT_TRUE(listSets(bob, {{"email", bob.email}}).empty());
    // 0, negative and non-numeric sizes are refused, and so is 1000000, while the 999999 used by
    // listSets is accepted.
    for (const char *bad : {"0", "-1", "x", "1000000"})
        EXPECT_EQ(api->get("sets", alice.token, {{"pageSize", bad}}).status, 400) << bad;
}

TEST_P(SetsFoldersTest, PublicSetsAreListedAndCopiedButNotExposed)
{
    Json open = createSet(*api, alice, "Open", true);
    Json closed = createSet(*api, alice, "Closed");
    Json folder = createFolder(*api, alice, "Mine");
    api->post("folders/add_set/" + id(folder), alice.token, {{"set_id", id(open)}});
    createWord(*api, alice, id(open), "apple", "sib");
    createWord(*api, alice, id(open), "pear", "golabi");
    createWord(*api, alice, id(closed), "secret", "raz");

    // Bob's listing of public sets shows only Alice's open set, with her email blanked and her
    // folders hidden.
    Json publicSets = listSets(bob, {{"is_public", "true"}});
    ASSERT_EQ(publicSets.size(), 1u);
    EXPECT_EQ(publicSets[0]["title"], "Open");
    EXPECT_EQ(publicSets[0]["words_count"], 2);
    EXPECT_EQ(publicSets[0]["email"], "") << "an owner's address is not shown to others";
    EXPECT_EQ(publicSets[0]["folders"], Json::array());

    auto words = api->get("words", bob.token, {{"set_id", id(open)}, {"pageSize", "999999"}});
    EXPECT_EQ(words.status, 200);
    EXPECT_EQ(words.data().size(), 2u);
    // A private set's words answer 404 to another learner, not 403.
    EXPECT_EQ(api->get("words", bob.token, {{"set_id", id(closed)}}).status, 404);

    // The copy becomes Bob's own private set with a new id and both words.
    auto copy = api->post("sets/copy/" + id(open), bob.token, {{"email", bob.email}});
    ASSERT_EQ(copy.status, 200) << copy.raw;
    EXPECT_EQ(copy.data()["email"], bob.email);
    EXPECT_EQ(copy.data()["is_public"], false);
    EXPECT_EQ(copy.data()["words_count"], 2);
    EXPECT_NE(id(copy.data()), id(open));
    Json bobs = listSets(bob, {{"email", bob.email}});
    ASSERT_EQ(bobs.size(), 1u);
    EXPECT_EQ(bobs[0]["title"], "Open");
    // Copying a private set answers 404, and copying into another learner's account answers 403;
    // Alice still has her 2 sets.
    EXPECT_EQ(api->post("sets/copy/" + id(closed), bob.token, {{"email", bob.email}}).status, 404);
    EXPECT_EQ(api->post("sets/copy/" + id(open), bob.token, {{"email", alice.email}}).status, 403);
    EXPECT_EQ(listSets(alice, {{"email", alice.email}}).size(), 2u);
}

TEST_P(SetsFoldersTest, FolderMembershipIsReadFromBothSides)
{
    Json folder = createFolder(*api, alice, "Travel");
    EXPECT_EQ(folder["sets"], Json::array());
    EXPECT_EQ(folder["set_models"], Json::array());
    EXPECT_EQ(folder["description"], "");
    EXPECT_EQ(folder["email"], alice.email);
    Json inside = createSet(*api, alice, "Airport", false, id(folder));
    Json later = createSet(*api, alice, "Hotel");
    // A set created inside a folder lists that folder from its own side.
    EXPECT_EQ(inside["folders"], Json::array({id(folder)}));

    auto added = api->post("folders/add_set/" + id(folder), alice.token, {{"set_id", id(later)}});
    ASSERT_EQ(added.status, 200) << added.raw;
    // Membership keeps the order of adding, and adding the same set again still answers 200.
    EXPECT_EQ(added.data()["sets"], Json::array({id(inside), id(later)}));
    EXPECT_EQ(api->post("folders/add_set/" + id(folder), alice.token, {{"set_id", id(later)}}).status, 200)
        << "adding twice changes nothing";

    auto one = api->get("folders/" + id(folder), alice.token);
    ASSERT_EQ(one.status, 200);
    ASSERT_EQ(one.data()["set_models"].size(), 2u);
    EXPECT_EQ(one.data()["set_models"][1]["title"], "Hotel");
    EXPECT_EQ(one.data()["set_models"][1]["folders"], Json::array({id(folder)}));

    auto list = api->get("folders", alice.token, {{"email", alice.email}, {"pageSize", "999999"}});
    ASSERT_EQ(list.status, 200);
    ASSERT_EQ(list.data().size(), 1u);
    EXPECT_EQ(list.data()[0]["sets"].size(), 2u);
    EXPECT_EQ(list.body["paging"]["total"], 1);

    // Posting sets replaces the whole membership list, so "Airport" leaves the folder.
    auto edited = api->post("folders/" + id(folder), alice.token,
                            {{"title", "Trips"},
                             {"image", "https://example.com/t.png"},
                             {"email", alice.email},
                             {"sets", Json::array({id(later)})}});
    ASSERT_EQ(edited.status, 200) << edited.raw;
    EXPECT_EQ(edited.data()["title"], "Trips");
    EXPECT_EQ(edited.data()["sets"], Json::array({id(later)}));

    auto removed = api->post("folders/remove_set/" + id(folder), alice.token, {{"set_id", id(later)}});
    EXPECT_EQ(removed.data()["sets"], Json::array());
    // An image value with the javascript: scheme is refused.
    EXPECT_EQ(
        api->post("folders", alice.token, {{"title", "Bad"}, {"image", "javascript:alert(1)"}, {"email", alice.email}})
            .status,
        400);

    api->post("folders/add_set/" + id(folder), alice.token, {{"set_id", id(later)}});
    // Deleting a folder keeps its sets and clears the folder from each set's folders list.
    EXPECT_EQ(api->get("folders/delete/" + id(folder), alice.token).status, 200);
    Json sets = listSets(alice, {{"email", alice.email}});
    EXPECT_EQ(sets.size(), 2u) << "deleting a folder keeps its sets";
    for (const Json &s : sets)
        EXPECT_EQ(s["folders"], Json::array());
    EXPECT_EQ(api->get("folders/" + id(folder), alice.token).status, 404);
}

VOCABY_BACKENDS(SetsFoldersTest);
