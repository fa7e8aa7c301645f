// Word search across the learner's sets, and the statistics with their daily chart.
#include "repository/Database.h"
#include "support/Content.h"
#include "util/Clock.h"
#include "util/ObjectId.h"

#include <gtest/gtest.h>

using namespace vocaby;
using namespace vocaby::test;

class SearchStatisticsTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        alice = signUp(*server, *api, "Alice", "alice@example.com");
        bob = signUp(*server, *api, "Bob Brown", "bob@example.com");
    }
    ApiResponse search(const TestUser &u, const std::string &text, int page, int pageSize = 20) {
        return api->post("search", u.token,
                         {{"search", text}, {"email", u.email}, {"page", std::to_string(page)},
                          {"pageSize", std::to_string(pageSize)}});
    }
    Json statistics(const TestUser &u) {
        auto r = api->post("/statistics/" + u.id, u.token, {{"firebaseAuthToken", ""}});
        EXPECT_EQ(r.status, 200) << r.raw;
        EXPECT_EQ(r.body["success"], true);
        return r.data();
    }
    TestUser alice, bob;
};

TEST_P(SearchStatisticsTest, SearchMatchesWordAndMeaningCaseInsensitivelyAndPages) {
    Json one = createSet(*api, alice, "One");
    Json two = createSet(*api, alice, "Two");
    for (int i = 0; i < 30; ++i) createWord(*api, alice, id(one), "House " + std::to_string(i), "xaneh");
    for (int i = 0; i < 15; ++i) createWord(*api, alice, id(two), "bau " + std::to_string(i), "das HAUS");
    createWord(*api, alice, id(two), "Äpfel", "sib");
    createWord(*api, alice, id(two), "100%", "sad dar sad");
    Json bobs = createSet(*api, bob, "Bobs");
    createWord(*api, bob, id(bobs), "house", "bobs");

    // "H" is in the 30 houses and the 15 meanings "das HAUS": 45 of Alice's words, none of Bob's.
    std::vector<std::string> seen;
    for (auto [page, expected] : std::vector<std::pair<int, std::size_t>>{{1, 20}, {2, 20}, {3, 5}, {4, 0}}) {
        auto r = search(alice, "H", page);
        ASSERT_EQ(r.status, 200) << r.raw;
        EXPECT_EQ(r.data().size(), expected) << "page " << page;
        EXPECT_EQ(r.body["paging"]["total"], 45);
        EXPECT_EQ(r.body["paging"]["page"], page);
        for (const Json &w : r.data()) seen.push_back(w["_id"]);
    }
    EXPECT_EQ(seen.size(), 45u);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "pages do not overlap";
    EXPECT_EQ(search(alice, "HOUS", 1).body["paging"]["total"], 30);
    EXPECT_EQ(search(alice, "haus", 1).body["paging"]["total"], 15);

    auto ou = search(alice, "ou", 1, 20);
    EXPECT_EQ(ou.body["paging"]["total"], 30);
    auto a = search(alice, "a", 3, 20);
    EXPECT_EQ(a.body["paging"]["total"], 46) << "xaneh, bau/haus, sad: every word but Äpfel";
    EXPECT_EQ(a.data().size(), 6u);
    EXPECT_EQ(search(alice, "äPFEL", 1).data().size(), 1u) << "case folding beyond ASCII";
    auto percent = search(alice, "%", 1);
    ASSERT_EQ(percent.data().size(), 1u) << "% is a literal character";
    EXPECT_EQ(percent.data()[0]["word"], "100%");
    EXPECT_EQ(search(bob, "house", 1).data().size(), 1u);
    EXPECT_EQ(api->post("search", bob.token, {{"search", "house"}, {"email", alice.email}, {"page", "1"}, {"pageSize", "20"}})
                  .status,
              403);
    EXPECT_EQ(search(alice, std::string(500, 'a'), 1).status, 400);
}

TEST_P(SearchStatisticsTest, TotalsAndTheDailyChart) {
    Json empty = statistics(alice);
    for (const char *k : {"total_sets", "total_words", "total_flash", "total_flash_success", "total_flash_fail",
                          "total_folders"})
        EXPECT_EQ(empty[k], 0) << k;
    EXPECT_EQ(empty["statistics_words_date"], Json::array());

    Json set = createSet(*api, alice, "Animals");
    createFolder(*api, alice, "F");
    std::vector<std::string> w;
    for (const char *word : {"cat", "dog", "cow"}) w.push_back(id(createWord(*api, alice, id(set), word, "x")));
    answer(*api, alice, id(set), w[0], false);
    answer(*api, alice, id(set), w[0], true); // the last answer of the day counts
    answer(*api, alice, id(set), w[1], false);
    answer(*api, alice, id(set), w[2], true);

    // Earlier days come from the answer history; add two past days straight into the database.
    {
        auto db = Database::open(server->dbUrl(), 1);
        auto tx = db->begin(true);
        std::int64_t now = Clock::nowSeconds();
        struct Past {
            int daysAgo;
            int word;
            bool passed;
        };
        for (Past p : std::vector<Past>{{2, 0, false}, {2, 1, false}, {1, 0, true}, {40, 2, true}}) {
            std::int64_t at = now - p.daysAgo * 86400LL;
            tx->execute("INSERT INTO answers (id, user_id, set_id, word_id, passed, answered_at, day) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {ObjectId::generate(), alice.id, id(set), w[p.word], p.passed, at * 1000, Clock::dayLabel(at)});
        }
        tx->commit();
    }

    Json s = statistics(alice);
    EXPECT_EQ(s["total_sets"], 1);
    EXPECT_EQ(s["total_words"], 3);
    EXPECT_EQ(s["total_flash"], 3);
    EXPECT_EQ(s["total_flash_success"], 2);
    EXPECT_EQ(s["total_flash_fail"], 1);
    EXPECT_EQ(s["total_folders"], 1);
    std::int64_t now = Clock::nowSeconds();
    Json expected = Json::array({
        {{"date", Clock::dayLabel(now - 2 * 86400)}, {"countPassed", 0}, {"countFailed", 2}},
        {{"date", Clock::dayLabel(now - 86400)}, {"countPassed", 1}, {"countFailed", 0}},
        {{"date", Clock::dayLabel(now)}, {"countPassed", 2}, {"countFailed", 1}},
    });
    EXPECT_EQ(s["statistics_words_date"], expected) << "days older than 30 are left out";

    EXPECT_EQ(statistics(bob)["total_sets"], 0);
    EXPECT_EQ(api->post("/statistics/" + alice.id, bob.token, {{"firebaseAuthToken", ""}}).status, 403);
    EXPECT_EQ(api->post("statistics/" + alice.id, alice.token, {{"firebaseAuthToken", ""}}).status, 200)
        << "the single-slash path works too";
}

VOCABY_BACKENDS(SearchStatisticsTest);
