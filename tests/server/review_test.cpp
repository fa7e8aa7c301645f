// Spaced review through the real server with a test clock: due counts over simulated
// days, study days across time zones and a daylight-saving change, the order of due words
// and the cap of new words, taking an answer back, the settings, and the migration that
// seeds memory states from the answer history. On SQLite and PostgreSQL.
#include "repository/Database.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

using namespace vocaby::test;

class ReviewTest : public ServerTest
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vocaby-review-clock-XXXXXX";
        int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        clockFile = pattern;
        setNow("2026-03-02T10:00:00Z");
        extraArgs = {"--test-clock", clockFile};
        ServerTest::SetUp();
        if (IsSkipped())
            return;
        alice = signUp(*server, *api, "Alice", "alice@example.com");
        set = id(createSet(*api, alice, "Verbs"));
        other = id(createSet(*api, alice, "Nouns"));
        for (const char *w : {"go", "see", "take"})
            words.push_back(id(createWord(*api, alice, set, w, w)));
        otherWord = id(createWord(*api, alice, other, "house", "khane"));
    }
    void TearDown() override
    {
        ServerTest::TearDown();
        std::filesystem::remove(clockFile);
    }
    void setNow(const std::string &moment)
    {
        std::ofstream(clockFile + ".tmp") << moment << "\n";
        std::filesystem::rename(clockFile + ".tmp", clockFile);
    }
    Json due(const std::map<std::string, std::string> &query = {})
    {
        auto r = api->get("review/due", alice.token, query);
        EXPECT_EQ(r.status, 200) << r.raw;
        return r.data();
    }
    // The ids of the due list (of one set or all), in its order, with each item's review block.
    std::vector<std::pair<std::string, Json>> dueWords(const std::string &setId = "")
    {
        std::map<std::string, std::string> query = {{"pageSize", "999999"}};
        if (!setId.empty())
            query["set_id"] = setId;
        auto r = api->get("review/words", alice.token, query);
        EXPECT_EQ(r.status, 200) << r.raw;
        std::vector<std::pair<std::string, Json>> out;
        for (const Json &w : r.data())
            out.emplace_back(id(w), w.at("review"));
        EXPECT_EQ(r.body["paging"]["total"], out.size());
        return out;
    }
    Json answerWord(const std::string &wordId, bool passed, const std::string &setId = "")
    {
        auto r = answer(*api, alice, setId.empty() ? set : setId, wordId, passed);
        EXPECT_EQ(r.status, 200) << r.raw;
        return r.data();
    }
    Json settings(const Json &change)
    {
        auto r = api->post("review/settings", alice.token, change);
        EXPECT_EQ(r.status, 200) << r.raw;
        return r.data();
    }

    std::string clockFile;
    TestUser alice;
    std::string set, other, otherWord;
    std::vector<std::string> words;
};

TEST_P(ReviewTest, DueCountsChangeOverSimulatedDays)
{
    Json counts = due();
    EXPECT_EQ(counts["today"], "2026-03-02");
    EXPECT_EQ(counts["time_zone"], "UTC");
    EXPECT_EQ(counts["due"], 0);
    EXPECT_EQ(counts["new"], 4);
    EXPECT_EQ(counts["new_per_day"], 20);
    EXPECT_EQ(counts["sets"].size(), 2u);

    Json known = answerWord(words[0], true);
    EXPECT_EQ(known["passed"], true);
    EXPECT_EQ(known["review"]["new"], false);
    EXPECT_EQ(known["review"]["reps"], 1);
    EXPECT_EQ(known["review"]["last_review"], "2026-03-02");
    EXPECT_EQ(known["review"]["due"], "2026-03-04"); // stability 2.3065 days
    EXPECT_DOUBLE_EQ(known["review"]["stability"].get<double>(), 2.3065);
    Json unknown = answerWord(words[1], false);
    EXPECT_EQ(unknown["review"]["due"], "2026-03-03");
    EXPECT_EQ(unknown["review"]["overdue"], -1);

    counts = due();
    EXPECT_EQ(counts["due"], 0);
    EXPECT_EQ(counts["new"], 2);
    EXPECT_EQ(counts["new_today"], 2);

    setNow("2026-03-03T10:00:00Z");
    counts = due();
    EXPECT_EQ(counts["today"], "2026-03-03");
    EXPECT_EQ(counts["due"], 1);
    EXPECT_EQ(counts["new_today"], 0);
    Json perSet = Json::object();
    for (const Json &s : counts["sets"])
        perSet[s["set_id"].get<std::string>()] = s;
    EXPECT_EQ(perSet[set]["due"], 1);
    EXPECT_EQ(perSet[set]["new"], 1);
    EXPECT_EQ(perSet[other]["due"], 0);
    EXPECT_EQ(perSet[other]["new"], 1);

    setNow("2026-03-04T10:00:00Z");
    auto list = dueWords(set);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].first, words[1]); // due yesterday: the longest overdue first
    EXPECT_EQ(list[0].second["overdue"], 1);
    EXPECT_EQ(list[1].first, words[0]);
    EXPECT_EQ(list[1].second["overdue"], 0);
    EXPECT_EQ(list[2].first, words[2]);
    EXPECT_EQ(list[2].second["new"], true);
    EXPECT_EQ(dueWords().size(), 4u) << "all sets: the other set's new word too";

    answerWord(words[1], true);
    EXPECT_EQ(due()["due"], 1);
    answerWord(words[0], true);
    counts = due();
    EXPECT_EQ(counts["due"], 0);
    EXPECT_EQ(dueWords(set).size(), 1u);
}

TEST_P(ReviewTest, NewWordsStopAtTheDailyCap)
{
    for (const char *w : {"run", "eat", "sit"})
        words.push_back(id(createWord(*api, alice, set, w, w)));
    Json saved = settings({{"new_per_day", 2}});
    EXPECT_EQ(saved["new_per_day"], 2);
    auto list = dueWords(set);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].first, words[0]); // in the order they were added
    EXPECT_EQ(list[1].first, words[1]);

    answerWord(words[0], true);
    EXPECT_EQ(due()["new"], 1);
    answerWord(words[3], false); // the second new word of the day, not the next in the list
    EXPECT_EQ(due()["new"], 0);
    EXPECT_TRUE(dueWords().empty());
    answerWord(words[0], false); // a word answered before is not new
    EXPECT_EQ(due()["new_today"], 2);

    setNow("2026-03-03T09:00:00Z");
    list = dueWords(set);
    ASSERT_EQ(list.size(), 4u) << "two due, then two new";
    EXPECT_EQ(list[2].first, words[1]);
    EXPECT_EQ(list[3].first, words[2]);
    settings({{"new_per_day", 0}});
    EXPECT_EQ(dueWords(set).size(), 2u);
    // The counts with no new word left today, and with room for them.
    Json capped = due();
    EXPECT_EQ(capped["due"], 2);
    EXPECT_EQ(capped["new"], 0);
    EXPECT_EQ(capped["sets"], Json::array({Json{{"set_id", set}, {"due", 2}, {"new", 0}}}));

    // Paging runs over the due words, then the new ones.
    settings({{"new_per_day", 20}});
    Json open = due();
    EXPECT_EQ(open["new"], 5); // four of the six in the set, and the other set's one
    EXPECT_EQ(
        open["sets"],
        Json::array({Json{{"set_id", set}, {"due", 2}, {"new", 4}}, Json{{"set_id", other}, {"due", 0}, {"new", 1}}}));
    auto page = api->get("review/words", alice.token, {{"set_id", set}, {"page", "2"}, {"pageSize", "3"}});
    ASSERT_EQ(page.status, 200) << page.raw;
    EXPECT_EQ(page.body["paging"]["total"], 6);
    ASSERT_EQ(page.data().size(), 3u);
    EXPECT_EQ(id(page.data()[0]), words[2]);
}

TEST_P(ReviewTest, StudyDaysFollowTheLearnersZoneAndDaylightSaving)
{
    // 29 March 2026, 01:30 UTC: 03:30 summer time in Berlin, still the 28th's study day.
    setNow("2026-03-29T01:30:00Z");
    auto r = api->post("flashcards", alice.token,
                       {{"set_id", set}, {"word_id", words[0]}, {"passed", true}, {"time_zone", "Europe/Berlin"}});
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.data()["review"]["last_review"], "2026-03-28");
    EXPECT_EQ(r.data()["review"]["due"], "2026-03-30");
    EXPECT_EQ(due()["time_zone"], "Europe/Berlin");
    EXPECT_EQ(due()["today"], "2026-03-28");

    // 02:30 UTC is 04:30 in Berlin after the change: a new day, where UTC+1 is still at 03:30.
    setNow("2026-03-29T02:30:00Z");
    EXPECT_EQ(due()["today"], "2026-03-29");
    EXPECT_EQ(due({{"time_zone", "+01:00"}})["today"], "2026-03-28");
    EXPECT_EQ(due({{"time_zone", "Asia/Tokyo"}})["today"], "2026-03-29");
    EXPECT_EQ(due({{"time_zone", "America/Los_Angeles"}})["today"], "2026-03-28");
    EXPECT_EQ(due()["time_zone"], "Europe/Berlin") << "a zone in a query is not kept";

    // Due on the 30th from 04:00 Berlin summer time (02:00 UTC).
    setNow("2026-03-30T01:59:00Z");
    EXPECT_EQ(due()["due"], 0);
    setNow("2026-03-30T02:00:00Z");
    EXPECT_EQ(due()["due"], 1);

    // The zone sent with an answer becomes the learner's.
    r = api->post("flashcards", alice.token,
                  {{"set_id", set}, {"word_id", words[1]}, {"passed", true}, {"time_zone", "+05:30"}});
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(api->get("review/settings", alice.token).data()["time_zone"], "+05:30");
    for (const char *bad : {"Mars/Olympus", "+25:00", "Europe/../etc"}) {
        r = api->post("flashcards", alice.token,
                      {{"set_id", set}, {"word_id", words[2]}, {"passed", true}, {"time_zone", bad}});
        EXPECT_EQ(r.status, 400) << bad;
        EXPECT_EQ(r.message(), "error.validation");
        EXPECT_EQ(r.body["form"]["time_zone"]["error"], "error.timezone.invalid");
        EXPECT_EQ(api->get("review/due", alice.token, {{"time_zone", bad}}).status, 400);
    }
    EXPECT_EQ(dueWords(set).back().first, words[2]) << "a refused answer is not stored";
}

TEST_P(ReviewTest, UndoRestoresThePreviousStateExactly)
{
    answerWord(words[0], false);
    setNow("2026-03-05T10:00:00Z");
    answerWord(words[0], true);
    answerWord(words[1], true);
    auto state = [&] {
        Json s = snapshot(*api, alice);
        s["review"] = api->get("review/words", alice.token, {{"pageSize", "999999"}}).body;
        s["due"] = due();
        return s;
    };
    Json before = state();

    setNow("2026-03-06T10:00:00Z");
    answerWord(words[0], false); // a second answer of a word with a state and a result
    Json changed = state();
    EXPECT_NE(changed, before);
    auto undone = api->post("review/undo", alice.token, Json::object());
    ASSERT_EQ(undone.status, 200) << undone.raw;
    EXPECT_EQ(undone.message(), "review.undone");
    EXPECT_EQ(undone.data()["answer"]["word_id"], words[0]);
    EXPECT_EQ(undone.data()["answer"]["passed"], false);
    EXPECT_EQ(undone.data()["result"]["passed"], true);
    EXPECT_EQ(undone.data()["review"]["reps"], 2);
    setNow("2026-03-05T10:00:00Z");
    EXPECT_EQ(state(), before);

    // Only the last answer: nothing more to take back.
    auto again = api->post("review/undo", alice.token, Json::object());
    EXPECT_EQ(again.status, 404);
    EXPECT_EQ(again.message(), "error.undo.none");

    // A word's first answer taken back leaves it new, without a result.
    answerWord(otherWord, true, other);
    ASSERT_EQ(api->post("review/undo", alice.token, Json::object()).status, 200);
    EXPECT_EQ(state(), before);

    // Another learner takes back only their own.
    TestUser bob = signUp(*server, *api, "Bob Brown", "bob@example.com");
    answerWord(words[2], true);
    EXPECT_EQ(api->post("review/undo", bob.token, Json::object()).status, 404);
    EXPECT_EQ(api->post("review/undo", alice.token, Json::object()).status, 200);
    EXPECT_EQ(state(), before);
    // Resetting a set ends what could be taken back.
    answerWord(words[2], true);
    ASSERT_EQ(api->get("flashcards/delete_set/" + set, alice.token).status, 200);
    EXPECT_EQ(api->post("review/undo", alice.token, Json::object()).status, 404);
}

TEST_P(ReviewTest, SettingsAreCheckedAndARetentionMovesDueDays)
{
    Json s = api->get("review/settings", alice.token).data();
    EXPECT_EQ(s, Json({{"time_zone", "UTC"}, {"desired_retention", 0.9}, {"new_per_day", 20}}));
    answerWord(words[0], true); // stability 2.3065: due in 2 days at 0.9
    s = settings({{"desired_retention", 0.97}, {"time_zone", "+0200"}});
    EXPECT_EQ(s["desired_retention"], 0.97);
    EXPECT_EQ(s["time_zone"], "+02:00");
    EXPECT_EQ(s["new_per_day"], 20);
    setNow("2026-03-03T10:00:00Z");
    EXPECT_EQ(due()["due"], 1) << "at 0.97 the word is due the next day";
    settings({{"desired_retention", "0.7"}});
    EXPECT_EQ(due()["due"], 0);

    struct Bad
    {
        Json body;
        const char *field, *error;
    };
    const Bad bad[] = {{{{"desired_retention", 0.69}}, "desired_retention", "error.field.range"},
                       {{{"desired_retention", 0.98}}, "desired_retention", "error.field.range"},
                       {{{"desired_retention", "high"}}, "desired_retention", "error.field.type"},
                       {{{"new_per_day", -1}}, "new_per_day", "error.field.type"},
                       {{{"new_per_day", 1001}}, "new_per_day", "error.field.range"},
                       {{{"new_per_day", 2.5}}, "new_per_day", "error.field.type"},
                       {{{"time_zone", "Nowhere/Town"}}, "time_zone", "error.timezone.invalid"},
                       {{{"time_zone", 3}}, "time_zone", "error.field.type"}};
    for (const Bad &b : bad) {
        auto r = api->post("review/settings", alice.token, b.body);
        EXPECT_EQ(r.status, 400) << b.body.dump();
        EXPECT_EQ(r.message(), "error.validation") << b.body.dump();
        EXPECT_EQ(r.body["form"][b.field]["error"], b.error) << b.body.dump();
    }
    EXPECT_EQ(api->get("review/settings", alice.token).data()["desired_retention"], 0.7);
    EXPECT_EQ(api->get("review/words", alice.token, {{"set_id", "nonsense"}}).status, 400);
    EXPECT_EQ(api->get("review/words", alice.token, {{"pageSize", "0"}}).status, 400);

    for (const std::string &bearer : {std::string(), server->clientToken()}) {
        for (const char *path : {"review/due", "review/words", "review/settings"})
            EXPECT_EQ(api->get(path, bearer).status, 401) << path;
        for (const char *path : {"review/undo", "review/settings"})
            EXPECT_EQ(api->post(path, bearer, Json::object()).status, 401) << path;
    }
}

TEST_P(ReviewTest, TheMigrationSeedsStatesFromTheAnswerHistory)
{
    answerWord(words[0], true);
    answerWord(words[0], false);
    setNow("2026-03-04T09:00:00Z");
    answerWord(words[0], true);
    answerWord(words[1], false);
    setNow("2026-03-09T03:00:00Z");
    answerWord(words[1], true);
    auto live = dueWords();

    // The database as it was before memory states: the history alone.
    server->stop();
    {
        auto db = vocaby::Database::open(server->dbUrl(), 1);
        auto tx = db->begin(true);
        for (const char *sql : {"DROP TABLE answer_undo", "DROP TABLE review_settings", "DROP TABLE review_states",
                                "DELETE FROM schema_migrations WHERE version = 8"})
            tx->execute(sql);
        tx->commit();
    }
    server->start();
    api = std::make_unique<ApiClient>(server->host(), server->port());
    EXPECT_EQ(dueWords(), live);
    setNow("2026-04-30T10:00:00Z");
    EXPECT_EQ(due()["due"], 2);
}

TEST_P(ReviewTest, HistoryCountsStudyDaysStreaksAndTrueRetention)
{
    auto history = [this] {
        auto r = api->get("review/history", alice.token);
        EXPECT_EQ(r.status, 200) << r.raw;
        return r.data();
    };
    auto days = [](const Json &h) {
        std::vector<std::string> out;
        for (const Json &d : h["days"])
            out.push_back(d["date"].get<std::string>() + " " + std::to_string(d["answers"].get<int>()) + "/"
                          + std::to_string(d["passed"].get<int>()));
        return out;
    };
    Json empty = history();
    EXPECT_EQ(empty["today"], "2026-03-02");
    EXPECT_EQ(empty["days"], Json::array());
    EXPECT_EQ(empty["current_streak"], 0);
    EXPECT_EQ(empty["retention"], (Json{{"days", 30}, {"reviews", 0}, {"passed", 0}}));

    answerWord(words[0], true);  // new words: no review
    answerWord(words[1], false); // due again on 03-03
    setNow("2026-03-03T10:00:00Z");
    answerWord(words[1], true);  // a due review, known
    answerWord(words[1], false); // the same day again: short-term, no review
    setNow("2026-03-04T10:00:00Z");
    answerWord(words[0], false);    // due on 03-04: a due review, forgotten
    setNow("2026-03-06T03:00:00Z"); // 03-05 is missed; 3 a.m. still counts for it
    EXPECT_EQ(history()["today"], "2026-03-05");
    EXPECT_EQ(history()["current_streak"], 3) << "03-05 is not over yet";
    setNow("2026-03-06T10:00:00Z");
    answerWord(words[2], true);
    setNow("2026-03-07T10:00:00Z");

    Json h = history();
    EXPECT_EQ(h["today"], "2026-03-07");
    EXPECT_EQ(days(h),
              (std::vector<std::string>{"2026-03-02 2/1", "2026-03-03 2/1", "2026-03-04 1/0", "2026-03-06 1/1"}));
    EXPECT_EQ(h["current_streak"], 1) << "today has no answer yet: yesterday's streak stands";
    EXPECT_EQ(h["longest_streak"], 3);
    EXPECT_EQ(h["retention"], (Json{{"days", 30}, {"reviews", 2}, {"passed", 1}}));
    answerWord(otherWord, true, other);
    EXPECT_EQ(history()["current_streak"], 2);
    setNow("2026-03-09T10:00:00Z");
    EXPECT_EQ(history()["current_streak"], 0) << "03-08 was missed";

    // A year on: the calendar keeps 365 days, the longest streak all of them, and the
    // retention only the last 30. The session has lapsed by then: Alice signs in again.
    setNow("2027-03-06T10:00:00Z");
    auto login = api->post("login", server->clientToken(), {{"email", alice.email}, {"password", alice.password}});
    ASSERT_EQ(login.status, 200) << login.raw;
    alice.token = login.data().at("token").get<std::string>();
    h = history();
    EXPECT_EQ(days(h), (std::vector<std::string>{"2026-03-07 1/1"}));
    EXPECT_EQ(h["longest_streak"], 3);
    EXPECT_EQ(h["retention"]["reviews"], 0);
    EXPECT_EQ(api->get("review/history", alice.token, {{"time_zone", "Mars/Olympus"}}).status, 400);
}

VOCABY_BACKENDS(ReviewTest);
