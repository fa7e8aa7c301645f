// Every acknowledged write is still there after the server is killed with SIGKILL.
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vocaby::test;

class DurabilityTest : public ServerTest
{};

TEST_P(DurabilityTest, AcknowledgedWritesSurviveKill9)
{
    TestUser alice = signUp(*server, *api, "Alice", "alice@example.com");
    Json folder = createFolder(*api, alice, "F");
    Json set = createSet(*api, alice, "Kept", false, id(folder));
    // Holds the ids of words whose creation returned 200. An id is added even when the answer that
    // follows fails; that failure is reported separately by the expectation at 37.
    std::vector<std::string> acknowledged;
    // Writers in parallel, each on its own connection, as several devices would.
    std::vector<std::thread> writers;
    // The four writer threads all push into acknowledged, so each push is made under this lock.
    std::mutex mutex;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop variable changes before the thread runs.
        // Everything else is captured by reference, which holds because every thread is joined
        // before this scope ends.
        writers.emplace_back([&, t] {
            ApiClient own(server->host(), server->port());
            for (int i = 0; i < 10; ++i) {
                auto r = own.post("words", alice.token,
                                  {{"word", "w" + std::to_string(t) + "-" + std::to_string(i)},
                                   {"meaning", "m"},
                                   {"set_id", id(set)}});
                // A failed create is skipped without an id, so a lost write shows up as a size
                // below 40 at 43.
                if (r.status != 200)
                    continue;
                std::string wordId = r.data()["_id"];
                // Answers alternate right and wrong: the even i of 0..9 give 5 right answers per
                // thread, 4 × 5 = 20, which is the count checked at 56.
                auto a = answer(own, alice, id(set), wordId, (i % 2) == 0);
                std::lock_guard lock(mutex);
                acknowledged.push_back(wordId);
                EXPECT_EQ(a.status, 200);
            }
        });
    }
    for (auto &w : writers)
        w.join();
    // 4 threads × 10 words = 40 acknowledged writes.
    ASSERT_EQ(acknowledged.size(), 40u);
    auto renamed = api->post("sets/" + id(set), alice.token, {{"title", "Renamed"}, {"is_public", "true"}});
    ASSERT_EQ(renamed.status, 200);
    // The snapshot is taken only after every write, including the rename, has been acknowledged.
    Json before = snapshot(*api, alice);

    // Restarts the server between the snapshot and the checks below, which pass only if nothing
    // acknowledged before it was lost.
    restart(true);

    EXPECT_EQ(snapshot(*api, alice), before);
    // A page size far above 40 makes one page return every word of the set.
    auto words = api->get("words", alice.token, {{"set_id", id(set)}, {"pageSize", "999999"}});
    EXPECT_EQ(words.data().size(), 40u);
    auto sets = api->get("sets", alice.token, {{"email", alice.email}});
    ASSERT_EQ(sets.data().size(), 1u);
    EXPECT_EQ(sets.data()[0]["title"], "Renamed");
    EXPECT_EQ(sets.data()[0]["flashcard_passed_count"], 20);
    EXPECT_EQ(sets.data()[0]["folders"], Json::array({id(folder)}));
    // The token issued before the restart must still be accepted after it.
    EXPECT_EQ(api->get("sets", alice.token).status, 200) << "the session survives too";
}

VOCABY_BACKENDS(DurabilityTest);
