// The due words of a learner with 100,000 words: how long the server's review service
// takes to count them per set and to list them (the longest overdue first, then new
// words up to the daily cap), on a scratch database with the server's own schema.
//
//     cmake --build build --target vocaby-review-bench
//     build/bin/vocaby-review-bench [words=100000] [runs=30]
//     VOCABY_BENCH_DB=postgresql://... build/bin/vocaby-review-bench   # an empty PostgreSQL database
//     VOCABY_BENCH_KEEP=1 ...                                            # keep the SQLite file to EXPLAIN
//
// 80 % of the words have a memory state, due from 60 days ago to 60 days ahead, last answered
// before today; 20 % are new, so today's cap of new words is still open and they are counted.
#include "records/Paging.h"
#include "repository/Database.h"
#include "repository/Migrations.h"
#include "repository/ReviewRepository.h"
#include "services/ReviewService.h"
#include "util/Clock.h"
#include "util/JsonWriter.h"
#include "util/ObjectId.h"
#include "util/StudyDay.h"

#include <pqxx/pqxx>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace vocaby;

namespace {

constexpr int kSets = 10;

void seed(Database &db, const std::string &userId, std::vector<std::string> &sets, int words)
{
    auto tx = db.begin(true);
    std::int64_t now = Clock::nowSeconds();
    tx->execute("INSERT INTO users (id, email, name, active, created_at) VALUES (?, ?, ?, 1, ?)",
                {userId, "bench@example.com", "Bench", now});
    for (int s = 0; s < kSets; ++s) {
        sets.push_back(ObjectId::generate());
        tx->execute(
            "INSERT INTO word_sets (id, user_id, title, from_lang, to_lang, created_at) VALUES (?, ?, ?, ?, ?, ?)",
            {sets.back(), userId, "set " + std::to_string(s), "en", "fa", now});
    }
    std::int64_t today = StudyDay::utc().dayOf(Clock::nowMillis());
    ReviewRepository states(*tx);
    for (int i = 0; i < words; ++i) {
        std::string id = ObjectId::generate();
        const std::string &set = sets[i % kSets];
        std::string word = "word" + std::to_string(i);
        tx->execute(
            "INSERT INTO words (id, set_id, user_id, word, meaning, word_fold, meaning_fold, from_lang, to_lang,"
            " created_at) VALUES (?, ?, ?, ?, ?, ?, ?, 'en', 'fa', ?)",
            {id, set, userId, word, "meaning" + std::to_string(i), word, "meaning" + std::to_string(i), now});
        if (i % 5 == 4)
            continue; // new
        ReviewState s;
        s.stability = 1.0 + (i % 97);
        s.difficulty = 1.0 + (i % 9);
        s.dueDay = today - 60 + (i * 7919) % 121;
        s.lastDay = std::min(s.dueDay - 3, today - 1);
        s.firstDay = s.lastDay - 10;
        s.reps = 3;
        states.save(id, userId, set, s);
    }
    tx->commit();
}

// Median, fastest and slowest of `runs` calls, in milliseconds.
void measure(const char *what, int runs, const std::function<std::int64_t()> &call)
{
    std::vector<double> ms;
    std::int64_t items = 0;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        items = call();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("| %s | %lld | %.2f | %.2f to %.2f |\n", what, static_cast<long long>(items), ms[ms.size() / 2],
                ms.front(), ms.back());
}

} // namespace

int main(int argc, char **argv)
{
    int words = argc > 1 ? std::atoi(argv[1]) : 100000;
    int runs = argc > 2 ? std::atoi(argv[2]) : 30;
    const char *pg = std::getenv("VOCABY_BENCH_DB");
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vocaby-review-bench-" + ObjectId::generate());
    std::filesystem::create_directories(dir);
    std::string url = pg && *pg ? std::string(pg) : "sqlite:" + (dir / "bench.db").string();
    int status = 0;
    try {
        auto db = Database::open(url, 4);
        Migrations::apply(*db);
        std::string userId = ObjectId::generate();
        std::vector<std::string> sets;
        auto seedStart = std::chrono::steady_clock::now();
        seed(*db, userId, sets, words);
        if (db->kind() == Database::Kind::Postgres) {
            // What autovacuum does after a bulk load: the planner's statistics, and the
            // visibility map that lets index-only scans skip the table. VACUUM runs outside
            // a transaction, so on a connection of its own.
            pqxx::connection conn(url);
            pqxx::nontransaction outside(conn);
            outside.exec0("VACUUM ANALYZE");
        }
        std::printf("%s, %d words of one learner in %d sets (seeded in %.1f s), %d runs each\n\n",
                    db->describe().c_str(), words, kSets,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - seedStart).count(), runs);
        ReviewService review(*db);
        Caller caller{userId, "bench@example.com"};
        std::printf("| What | Items | Median ms | Range ms |\n|---|---|---|---|\n");
        auto list = [&](std::optional<std::string> set, std::int64_t pageSize) {
            PageRequest page;
            page.pageSize = pageSize;
            return [&review, &caller, set, page] {
                std::int64_t n = 0;
                // What the route writes into its reply, into a string here.
                std::string body;
                JsonWriter out(body);
                out.beginArray();
                review.eachDue(caller, set, std::nullopt, page,
                               [&](const WordView &word, const ReviewState *state, std::int64_t today) {
                                   ReviewState::writeWord(out, word, state, today);
                                   ++n;
                               });
                out.endArray();
                return n;
            };
        };
        measure("due and new counts, per set and in total", runs, [&] {
            auto counts = review.counts(caller, std::nullopt);
            return counts.due + counts.fresh;
        });
        measure("due words of all sets, first 100", runs, list(std::nullopt, 100));
        measure("due words of one set, first 100", runs, list(sets[3], 100));
        measure("due words of one set, whole list", runs, list(sets[3], PageRequest::maxPageSize));
        measure("due words of all sets, whole list", runs, list(std::nullopt, PageRequest::maxPageSize));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vocaby-review-bench: %s\n", e.what());
        status = 1;
    }
    if (const char *keep = std::getenv("VOCABY_BENCH_KEEP"); keep && *keep == '1')
        std::printf("\nkept: %s (for EXPLAIN)\n", url.c_str());
    else
        std::filesystem::remove_all(dir);
    return status;
}
