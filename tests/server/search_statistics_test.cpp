// Word search across the learner's sets, and the statistics with their daily chart.
#include "repository/Database.h"
#include "support/Content.h"
#include "util/Clock.h"
#include "util/ObjectId.h"
#include "util/Text.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vocaby;
using namespace vocaby::test;

// Fixture helpers on top of TwoLearnersTest: each one posts for a given learner with that
// learner's own token, so the tests only choose the text, page and page size.
class SearchStatisticsTest : public TwoLearnersTest
{
protected:
    // Sends page and pageSize as strings and always uses the learner's own email; a request with
    // someone else's email has to be built by hand, as the 403 check below does.
    ApiResponse search(const TestUser &u, const std::string &text, int page, int pageSize = 20)
    {
        return api->post("search", u.token,
                         {{"search", text},
                          {"email", u.email},
                          {"page", std::to_string(page)},
                          {"pageSize", std::to_string(pageSize)}});
    }
    Json statistics(const TestUser &u)
    {
        // The path starts with a slash, unlike the other requests; the test at the end checks that
        // both forms answer. The expectations are not fatal, so a failed call still returns its
        // data and the caller's own checks report the rest.
        auto r = api->post("/statistics/" + u.id, u.token, {{"firebaseAuthToken", ""}});
        EXPECT_EQ(r.status, 200) << r.raw;
        EXPECT_EQ(r.body["success"], true);
        return r.data();
    }
};

TEST_P(SearchStatisticsTest, SearchMatchesWordAndMeaningCaseInsensitivelyAndPages)
{
    Json one = createSet(*api, alice, "One");
    Json two = createSet(*api, alice, "Two");
    for (int i = 0; i < 30; ++i)
        createWord(*api, alice, id(one), "House " + std::to_string(i), "xaneh");
    for (int i = 0; i < 15; ++i)
        createWord(*api, alice, id(two), "bau " + std::to_string(i), "das HAUS");
    createWord(*api, alice, id(two), "Äpfel", "sib");
    createWord(*api, alice, id(two), "100%", "sad dar sad");
    Json bobs = createSet(*api, bob, "Bobs");
    createWord(*api, bob, id(bobs), "house", "bobs");

    // "H" is in the 30 houses and the 15 meanings "das HAUS": 45 of Alice's words, none of Bob's.
    std::vector<std::string> seen;
    // 45 matches at 20 per page give 20, 20 and 5, and page 4 comes back empty. The total must
    // stay 45 on every page, the empty one included.
    for (auto [page, expected] : std::vector<std::pair<int, std::size_t>>{{1, 20}, {2, 20}, {3, 5}, {4, 0}}) {
        auto r = search(alice, "H", page);
        ASSERT_EQ(r.status, 200) << r.raw;
        EXPECT_EQ(r.data().size(), expected) << "page " << page;
        EXPECT_EQ(r.body["paging"]["total"], 45);
        EXPECT_EQ(r.body["paging"]["page"], page);
        for (const Json &w : r.data())
            seen.push_back(w["_id"]);
    }
    EXPECT_EQ(seen.size(), 45u);
    std::sort(seen.begin(), seen.end());
    // After sorting, std::unique returns end only if no id appears twice, so the 45 ids collected
    // across the pages are 45 different words.
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "pages do not overlap";
    // "HOUS" is only in the 30 words and "haus" only in the 15 meanings "das HAUS", so word and
    // meaning are each searched and case is ignored in both.
    EXPECT_EQ(search(alice, "HOUS", 1).body["paging"]["total"], 30);
    EXPECT_EQ(search(alice, "haus", 1).body["paging"]["total"], 15);

    auto ou = search(alice, "ou", 1, 20);
    EXPECT_EQ(ou.body["paging"]["total"], 30);
    // "a" is in 30 meanings "xaneh", 15 "bau"/"das HAUS" pairs and "sad dar sad", which makes 46.
    // At 20 per page, page 3 holds the last 46 - 40 = 6.
    auto a = search(alice, "a", 3, 20);
    EXPECT_EQ(a.body["paging"]["total"], 46) << "xaneh, bau/haus, sad: every word but Äpfel";
    EXPECT_EQ(a.data().size(), 6u);
    EXPECT_EQ(search(alice, "äPFEL", 1).data().size(), 1u) << "case folding beyond ASCII";
    auto percent = search(alice, "%", 1);
    ASSERT_EQ(percent.data().size(), 1u) << "% is a literal character";
    EXPECT_EQ(percent.data()[0]["word"], "100%");
    // Bob's single "house" is found, and none of Alice's 30: results are limited to the searching
    // learner's words.
    EXPECT_EQ(search(bob, "house", 1).data().size(), 1u);
    // Bob's valid token combined with Alice's email is refused with 403.
    EXPECT_EQ(
        api->post("search", bob.token, {{"search", "house"}, {"email", alice.email}, {"page", "1"}, {"pageSize", "20"}})
            .status,
        403);
    // A 500-character needle is refused with 400, so the accepted length is below 500.
    EXPECT_EQ(search(alice, std::string(500, 'a'), 1).status, 400);
}

// The words of one set, added in one transaction straight into the database (thousands of
// requests would take long): id, word and meaning, in the order of their ids.
struct Stored
{
    // The raw texts as inserted; matching() folds them again on each comparison.
    std::string id, word, meaning;
};
// Inserts count words for one learner and set in a single transaction. text(i) supplies each word
// and meaning, the fold columns are filled with Text::fold exactly as the search compares them,
// and the languages are fixed at en to fa with an empty image.
static std::vector<Stored> storeWords(const std::string &dbUrl, const TestUser &u, const std::string &setId, int count,
                                      const std::function<std::pair<std::string, std::string>(int)> &text)
{
    auto db = Database::open(dbUrl, 1);
    auto tx = db->begin(true);
    std::vector<Stored> out;
    for (int i = 0; i < count; ++i) {
        auto [word, meaning] = text(i);
        Stored w{ObjectId::generate(), word, meaning};
        tx->execute("INSERT INTO words (id, set_id, user_id, word, meaning, word_fold, meaning_fold, from_lang, "
                    "to_lang, image, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, 'en', 'fa', '', ?)",
                    {w.id, setId, u.id, word, meaning, Text::fold(word), Text::fold(meaning), Clock::nowSeconds()});
        out.push_back(std::move(w));
    }
    // The rows become visible to the running server only at this commit, so the searches that
    // follow see all of them at once.
    tx->commit();
    // The search answers in id order, so the list is sorted by id to compare it with the pages as
    // they come.
    std::sort(out.begin(), out.end(), [](const Stored &a, const Stored &b) { return a.id < b.id; });
    return out;
}

// Every page of a search, page by page until one comes back empty: the ids in the order
// given, and each page's total.
static std::vector<std::string> allPages(ApiClient &api, const TestUser &u, const std::string &text, int pageSize,
                                         std::int64_t expectedTotal)
{
    // Asks for pages 1, 2, … and stops at the first empty page, a non-200 answer or page 1001.
    // Every page's total is checked, including the last, empty one. For example, 45 matches at 20
    // per page means four requests.
    std::vector<std::string> ids;
    for (int page = 1;; ++page) {
        auto r = api.post("search", u.token,
                          {{"search", text},
                           {"email", u.email},
                           {"page", std::to_string(page)},
                           {"pageSize", std::to_string(pageSize)}});
        EXPECT_EQ(r.status, 200) << r.raw;
        if (r.status != 200)
            break;
        EXPECT_EQ(r.body["paging"]["total"], expectedTotal) << text << " page " << page;
        for (const Json &w : r.data())
            ids.push_back(w["_id"]);
        // Page 1000 is a cap so that a server that never returns an empty page cannot loop this
        // test forever.
        if (r.data().empty() || page > 1000)
            break;
    }
    return ids;
}

// What the search must answer: the ids of the stored words whose folded word or meaning
// holds the folded needle, in id order.
static std::vector<std::string> matching(const std::vector<Stored> &words, const std::string &needle)
{
    // Folds the needle once, then keeps each word whose folded word or meaning contains it, in the
    // input's order. An empty needle would match every word, because find with an empty string
    // returns 0.
    std::string n = Text::fold(needle);
    std::vector<std::string> ids;
    for (const Stored &w : words)
        if (Text::fold(w.word).find(n) != std::string::npos || Text::fold(w.meaning).find(n) != std::string::npos)
            ids.push_back(w.id);
    return ids;
}

// Returns no ids for a non-200 answer, so a failed request shows up as a mismatch in the
// comparison instead of a read from an error body.
static std::vector<std::string> idsOf(const ApiResponse &r)
{
    std::vector<std::string> ids;
    if (r.status == 200)
        for (const Json &w : r.data())
            ids.push_back(w["_id"]);
    return ids;
}

TEST_P(SearchStatisticsTest, EditedAndDeletedWordsAreFoundByTheirNewTextOnly)
{
    Json set = createSet(*api, alice, "Zoo");
    Json other = createSet(*api, alice, "Jungle");
    Json elephant = createWord(*api, alice, id(set), "Elephant", "fil");
    Json giraffe = createWord(*api, alice, id(set), "Giraffe", "zarafe");
    Json leopard = createWord(*api, alice, id(other), "Leopard", "palang");
    EXPECT_EQ(idsOf(search(alice, "ELEPH", 1)), std::vector<std::string>{id(elephant)});
    EXPECT_EQ(idsOf(search(alice, "zaraf", 1)), std::vector<std::string>{id(giraffe)});

    // A full edit of both texts; the search must now find the word by the new texts and by neither
    // old one.
    auto edited = api->post("words/" + id(elephant), alice.token,
                            {{"word", "Rhinoceros"}, {"meaning", "kargadan"}, {"set_id", id(set)}, {"image", ""}});
    ASSERT_EQ(edited.status, 200) << edited.raw;
    EXPECT_EQ(search(alice, "eleph", 1).body["paging"]["total"], 0) << "the old word";
    EXPECT_EQ(idsOf(search(alice, "rhino", 1)), std::vector<std::string>{id(elephant)}) << "the new word";
    EXPECT_EQ(idsOf(search(alice, "argada", 1)), std::vector<std::string>{id(elephant)}) << "the new meaning";
    // Only the meaning changes: the word is still found, the old meaning no more.
    auto meaningOnly = api->post("words/" + id(giraffe), alice.token,
                                 {{"word", "Giraffe"}, {"meaning", "shotor-gav-palang"}, {"set_id", id(set)}});
    ASSERT_EQ(meaningOnly.status, 200) << meaningOnly.raw;
    EXPECT_EQ(search(alice, "zaraf", 1).body["paging"]["total"], 0);
    EXPECT_EQ(idsOf(search(alice, "giraf", 1)), std::vector<std::string>{id(giraffe)});
    // "palang" is now in the giraffe's meaning "shotor-gav-palang" as well as the leopard's. The
    // pair is sorted because results come in id order.
    std::vector<std::string> both = {id(giraffe), id(leopard)};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(idsOf(search(alice, "palang", 1)), both);

    EXPECT_EQ(api->get("words/delete/" + id(giraffe), alice.token).status, 200);
    EXPECT_EQ(search(alice, "giraf", 1).body["paging"]["total"], 0) << "a deleted word";
    // Deleting a set must also drop its words from the search, and it leaves "palang" with no
    // match at all.
    EXPECT_EQ(api->get("sets/delete/" + id(other), alice.token).status, 200);
    EXPECT_EQ(search(alice, "leopa", 1).body["paging"]["total"], 0) << "a word of a deleted set";
    EXPECT_EQ(search(alice, "palang", 1).body["paging"]["total"], 0);
    // New words take the place of the deleted ones (SQLite reuses their row numbers).
    Json lion = createWord(*api, alice, id(set), "Lion", "shir");
    Json tiger = createWord(*api, alice, id(set), "Tiger", "babr");
    EXPECT_EQ(idsOf(search(alice, "tige", 1)), std::vector<std::string>{id(tiger)});
    EXPECT_EQ(idsOf(search(alice, "shi", 1)), std::vector<std::string>{id(lion)});
    // None of the deleted or replaced texts may come back through the new words that take the
    // freed rows.
    for (const char *old : {"leopa", "giraf", "zarafe", "eleph"})
        EXPECT_EQ(search(alice, old, 1).body["paging"]["total"], 0) << old;

    if (GetParam() == Backend::Sqlite) {
        // The index against the words it was made from: fails on an entry missed or left behind.
        auto db = Database::open(server->dbUrl(), 1);
        auto tx = db->begin(true);
        // The FTS5 integrity-check command: it throws if the full-text table disagrees with its
        // content, and rank 1 also compares it with the words rows.
        EXPECT_NO_THROW(tx->execute("INSERT INTO words_text(words_text, rank) VALUES ('integrity-check', 1)"));
    }
}

TEST_P(SearchStatisticsTest, NeedlesOfAnyLengthAndCharacterAreLiteralSubstrings)
{
    Json set = createSet(*api, alice, "Signs");
    // Each decoy would wrongly match if the needle were read as a pattern. For example, "rebecca"
    // contains "ecc", which "e_c" matches if _ stands for any character; "50 percent off" is there
    // for "%". "http:temp" catches ":\t" if the backslash were taken as an escape, and "rock OR
    // roll" and "NEAR(a b)" carry full-text query words.
    std::vector<std::pair<std::string, std::string>> texts = {
        {"50% off", "nim baha"},
        {"50 percent off", "decoy of %"},
        {"snake_case", "x"},
        {"rebecca", "decoy of _"},
        {"it's", "ast"},
        {"say \"hi\"", "salam"},
        {"C:\\temp", "decoy of \\\\"},
        {"http:temp", "decoy of \\"},
        {"f(x) = y*2", "tabe"},
        {"rock OR roll", "NEAR(a b)"},
        {"a'b\"c", "quotes"},
    };
    std::vector<Stored> words;
    for (auto &[w, m] : texts)
        words.push_back({id(createWord(*api, alice, id(set), w, m)), w, m});
    // Sorted by id, as matching() expects and the search returns.
    std::sort(words.begin(), words.end(), [](const Stored &a, const Stored &b) { return a.id < b.id; });
    // Bob's word and meaning hold many of the needles and must never show up in Alice's results or
    // totals.
    createWord(*api, bob, id(createSet(*api, bob, "Bob's")), "50% off", "it's \"hi\"");

    for (std::string needle : {"%",      "0%",     "% o",   "50% off", "_",    "e_c",   "_ca",      "'",  "t's",
                               "\"",     "\"hi\"", "y \"h", "\\",      ":\\t", ":\\te", "(x) = y*", "*",  "k or r",
                               "near(a", "a'b\"c", "'b\"",  "\"\"",    "%%%",  "___",   "ca",       "e c"}) {
        // The expected ids come from a plain substring test over the stored texts; allPages also
        // checks that each page's total equals their count.
        std::vector<std::string> expected = matching(words, needle);
        EXPECT_EQ(allPages(*api, alice, needle, 20, static_cast<std::int64_t>(expected.size())), expected)
            << "needle " << needle;
    }
    // The ones the decoys are there for, counted by hand.
    EXPECT_EQ(search(alice, "50% off", 1).body["paging"]["total"], 1);
    // Matches "snake_case" only; "rebecca" would match only if _ were a wildcard.
    EXPECT_EQ(search(alice, "e_c", 1).body["paging"]["total"], 1);
    EXPECT_EQ(search(alice, ":\\t", 1).body["paging"]["total"], 1);
    EXPECT_EQ(search(alice, "\"hi\"", 1).body["paging"]["total"], 1);
    // Three underscores appear in no text, so any match here would mean _ was taken as a wildcard.
    EXPECT_EQ(search(alice, "___", 1).body["paging"]["total"], 0);
}

TEST_P(SearchStatisticsTest, PersianAndChineseNeedles)
{
    Json set = createSet(*api, alice, "Scripts");
    std::vector<std::pair<std::string, std::string>> texts = {
        {"book", "کتاب"},
        {"library", "کتابخانه"},
        {"writer", "نویسنده"},
        {"I want", "می‌خواهم"},
        {"中文词典", "Chinese dictionary"},
        {"词", "word"},
        {"汉字", "Chinese characters"},
        {"Wörterbuch", "واژه‌نامه"},
    };
    std::vector<Stored> words;
    for (auto &[w, m] : texts)
        words.push_back({id(createWord(*api, alice, id(set), w, m)), w, m});
    std::sort(words.begin(), words.end(), [](const Stored &a, const Stored &b) { return a.id < b.id; });
    createWord(*api, bob, id(createSet(*api, bob, "Bob's")), "کتاب", "中文词典");

    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"کتاب", 2},   {"کتابخ", 1}, {"کت", 2}, {"ک", 2},    {"‌خوا", 1}, {"نامه", 1},   {"ه", 4},  {"文词典", 1},
        {"中文词", 1}, {"中文", 1},  {"词", 2}, {"汉字", 1}, {"CHINESE", 2},   {"WÖRTER", 1}, {"书", 0}, {"کتابی", 0},
    };
    for (auto &[needle, count] : cases) {
        std::vector<std::string> expected = matching(words, needle);
        EXPECT_EQ(expected.size(), count) << "the case itself: " << needle;
        EXPECT_EQ(allPages(*api, alice, needle, 20, static_cast<std::int64_t>(count)), expected) << needle;
    }
}

TEST_P(SearchStatisticsTest, ManyMatchesPageInIdOrderWithTheirTotal)
{
    // 6,000 words of Alice's: every one holds "item", every tenth "rare", every 600th
    // "scarce" (in its meaning); Bob's 700 words hold "item" and "scarce". So the index gives
    // from a hundred candidates to thousands, more or fewer than the learner has words, and
    // the answers must not depend on how the search reads them.
    Json set = createSet(*api, alice, "Big");
    // 6,000 words are written straight into the database instead of sent one request at a time.
    // Word i is "Item i", with " RARE" when i is a multiple of 10, and the meaning is "scarce"
    // when i is a multiple of 600.
    std::vector<Stored> words = storeWords(server->dbUrl(), alice, id(set), 6000, [](int i) {
        std::string word = "Item " + std::to_string(i) + (i % 10 == 0 ? " RARE" : "");
        std::string meaning = i % 600 == 0 ? "scarce" : "kala";
        return std::make_pair(word, meaning);
    });
    storeWords(server->dbUrl(), bob, id(createSet(*api, bob, "Bob's")), 700,
               [](int i) { return std::make_pair("item " + std::to_string(i), std::string("scarce")); });

    // Worked counts: "scarce" matches 10 words; "60 rare" matches i ending in 60 (60, 160, …,
    // 5960), which is 60 words; "em 59" matches 59, 590–599 and 5900–5999, which is 111; "item"
    // and "it" match all 6,000. Page sizes range from 3 to 1,500.
    for (auto [needle, pageSize] : std::vector<std::pair<std::string, int>>{
             {"scarce", 3}, {"rare", 250}, {"60 rare", 7}, {"item", 1500}, {"em 59", 40}, {"it", 1000}}) {
        std::vector<std::string> expected = matching(words, needle);
        ASSERT_FALSE(expected.empty()) << needle;
        std::vector<std::string> got =
            allPages(*api, alice, needle, pageSize, static_cast<std::int64_t>(expected.size()));
        EXPECT_EQ(got.size(), expected.size()) << needle;
        // EXPECT_TRUE on == keeps a failure from printing both lists of up to 6,000 ids.
        EXPECT_TRUE(got == expected) << needle << ": the same words, in id order, each once";
    }
    EXPECT_EQ(matching(words, "rare").size(), 600u);
    // Page 100 at 20 per page would start at result 1,981, far past the 600 matches, so it is
    // empty.
    auto past = search(alice, "rare", 100, 20);
    EXPECT_EQ(past.data().size(), 0u);
    EXPECT_EQ(past.body["paging"]["total"], 600) << "a page past the end still has the total";
    // All of Bob's 700 words have the meaning "scarce", and Alice's 10 are not counted with them.
    EXPECT_EQ(search(bob, "scarce", 1, 20).body["paging"]["total"], 700);
}

TEST_P(SearchStatisticsTest, TheIndexIsFilledFromWordsThatWereThereBefore)
{
    Json set = createSet(*api, alice, "Old");
    Json owl = createWord(*api, alice, id(set), "Owl", "joghd");
    Json crow = createWord(*api, alice, id(set), "Crow", "kalagh");
    // Back to the schema before the index: its migration runs again at the next start.
    {
        auto db = Database::open(server->dbUrl(), 1);
        auto tx = db->begin(true);
        if (GetParam() == Backend::Sqlite) {
            // On SQLite the full-text table and its three triggers are dropped; on Postgres the
            // two trigram indexes on the fold columns are dropped.
            for (const char *sql : {"DROP TRIGGER words_text_insert", "DROP TRIGGER words_text_delete",
                                    "DROP TRIGGER words_text_update", "DROP TABLE words_text"})
                tx->execute(sql);
        } else {
            tx->execute("DROP INDEX words_word_fold_trgm");
            tx->execute("DROP INDEX words_meaning_fold_trgm");
        }
        // Removing the version 7 row makes the server treat that migration as not yet run.
        tx->execute("DELETE FROM schema_migrations WHERE version = 7");
        tx->commit();
    }
    // Added while there is no index.
    Json heron = createWord(*api, alice, id(set), "Heron", "havasil");
    // The migration runs on this start; it must index the three existing words and keep the search
    // limited to each learner.
    restart(false);
    EXPECT_EQ(idsOf(search(alice, "joghd", 1)), std::vector<std::string>{id(owl)});
    EXPECT_EQ(idsOf(search(alice, "alag", 1)), std::vector<std::string>{id(crow)});
    EXPECT_EQ(idsOf(search(alice, "heron", 1)), std::vector<std::string>{id(heron)});
    EXPECT_EQ(search(bob, "joghd", 1).body["paging"]["total"], 0);
    auto db = Database::open(server->dbUrl(), 1);
    auto tx = db->begin(false);
    // The migration marks itself as done again.
    EXPECT_EQ(tx->queryCount("SELECT COUNT(*) FROM schema_migrations WHERE version = 7"), 1);
    if (GetParam() == Backend::Postgres)
        EXPECT_EQ(tx->queryCount("SELECT COUNT(*) FROM pg_indexes WHERE tablename = 'words' AND indexname IN "
                                 "('words_word_fold_trgm', 'words_meaning_fold_trgm')"),
                  2);
}

TEST_P(SearchStatisticsTest, TotalsAndTheDailyChart)
{
    // A learner with nothing yet gets zero for every total and an empty chart.
    Json empty = statistics(alice);
    for (const char *k :
         {"total_sets", "total_words", "total_flash", "total_flash_success", "total_flash_fail", "total_folders"})
        EXPECT_EQ(empty[k], 0) << k;
    EXPECT_EQ(empty["statistics_words_date"], Json::array());

    Json set = createSet(*api, alice, "Animals");
    createFolder(*api, alice, "F");
    std::vector<std::string> w;
    for (const char *word : {"cat", "dog", "cow"})
        w.push_back(id(createWord(*api, alice, id(set), word, "x")));
    // Today: w0 fails and then passes, w1 fails and w2 passes, so the chart shows 2 passed and 1
    // failed for today.
    answer(*api, alice, id(set), w[0], false);
    answer(*api, alice, id(set), w[0], true); // the last answer of the day counts
    answer(*api, alice, id(set), w[1], false);
    answer(*api, alice, id(set), w[2], true);

    // Earlier days come from the answer history; add two past days straight into the database.
    {
        auto db = Database::open(server->dbUrl(), 1);
        auto tx = db->begin(true);
        std::int64_t now = Clock::nowSeconds();
        struct Past
        {
            int daysAgo;
            int word;
            bool passed;
        };
        for (Past p : std::vector<Past>{{2, 0, false}, {2, 1, false}, {1, 0, true}, {40, 2, true}}) {
            // answered_at is written in milliseconds and day holds Clock::dayLabel of the same
            // moment in seconds.
            std::int64_t at = now - p.daysAgo * 86400LL;
            tx->execute("INSERT INTO answers (id, user_id, set_id, word_id, passed, answered_at, day) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {ObjectId::generate(), alice.id, id(set), w[p.word], p.passed, at * 1000, Clock::dayLabel(at)});
        }
        tx->commit();
    }

    // The rows added to the database leave the totals at today's 3 answered, 2 passed and 1
    // failed.
    Json s = statistics(alice);
    EXPECT_EQ(s["total_sets"], 1);
    EXPECT_EQ(s["total_words"], 3);
    EXPECT_EQ(s["total_flash"], 3);
    EXPECT_EQ(s["total_flash_success"], 2);
    EXPECT_EQ(s["total_flash_fail"], 1);
    EXPECT_EQ(s["total_folders"], 1);
    std::int64_t now = Clock::nowSeconds();
    // Oldest first: two days ago w0 and w1 failed (0, 2), yesterday w0 passed (1, 0), then today
    // (2, 1). The answer from 40 days ago is outside the chart.
    Json expected = Json::array({
        {{"date", Clock::dayLabel(now - 2 * 86400)}, {"countPassed", 0}, {"countFailed", 2}},
        {{"date", Clock::dayLabel(now - 86400)}, {"countPassed", 1}, {"countFailed", 0}},
        {{"date", Clock::dayLabel(now)}, {"countPassed", 2}, {"countFailed", 1}},
    });
    EXPECT_EQ(s["statistics_words_date"], expected) << "days older than 30 are left out";

    EXPECT_EQ(statistics(bob)["total_sets"], 0);
    // Bob asking for Alice's id is refused with 403.
    EXPECT_EQ(api->post("/statistics/" + alice.id, bob.token, {{"firebaseAuthToken", ""}}).status, 403);
    EXPECT_EQ(api->post("statistics/" + alice.id, alice.token, {{"firebaseAuthToken", ""}}).status, 200)
        << "the single-slash path works too";
}

// Runs each TEST_P once per backend; GetParam() reads that backend where a test differs.
VOCABY_BACKENDS(SearchStatisticsTest);
