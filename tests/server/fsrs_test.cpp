// The FSRS-6 scheduler against the reference implementations' own test vectors
// (open-spaced-repetition: fsrs-rs src/inference.rs and src/model_v6.rs, ts-fsrs
// __tests__/FSRS-6.test.ts and algorithm.test.ts, py-fsrs tests test_memo_state), and
// study days across time zones and daylight-saving changes.
#include "services/Fsrs.h"
#include "util/StudyDay.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace vocaby;

namespace {

constexpr double kTolerance = 1e-4;

// Milliseconds of a UTC moment.
std::int64_t utc(int y, unsigned mo, unsigned d, int h, int mi)
{
    std::chrono::sys_days day{std::chrono::year{y} / std::chrono::month{mo} / std::chrono::day{d}};
    return (day.time_since_epoch().count() * 86400LL + h * 3600LL + mi * 60LL) * 1000LL;
}

Fsrs::Memory replay(const Fsrs &fsrs, const std::vector<std::pair<Fsrs::Grade, int>> &answers)
{
    Fsrs::Memory m = fsrs.first(answers.front().first);
    for (std::size_t i = 1; i < answers.size(); ++i)
        m = fsrs.next(m, answers[i].second, answers[i].first);
    return m;
}

} // namespace

TEST(FsrsTest, MemoryStateAfterAnAnswerHistory)
{
    // Again, then Good five times, 0, 0, 1, 3, 8 and 21 days after the answer before.
    std::vector<std::pair<Fsrs::Grade, int>> history = {{Fsrs::Again, 0}, {Fsrs::Good, 0}, {Fsrs::Good, 1},
                                                        {Fsrs::Good, 3},  {Fsrs::Good, 8}, {Fsrs::Good, 21}};
    Fsrs::Memory m = replay(Fsrs(), history);
    EXPECT_NEAR(m.stability, 53.62691, kTolerance);
    EXPECT_NEAR(m.difficulty, 6.3574867, kTolerance);

    // The same without the short-term terms (w17, w18, w19 = 0).
    Fsrs::Weights frozen = Fsrs::defaultWeights();
    frozen[17] = frozen[18] = frozen[19] = 0;
    m = replay(Fsrs(frozen), history);
    EXPECT_NEAR(m.stability, 53.335106, kTolerance);
    EXPECT_NEAR(m.difficulty, 6.3574867, kTolerance);
}

TEST(FsrsTest, FirstAnswersAndASecondOnALaterDay)
{
    // model_v6 test_forward: each grade first, then the same grade 1 or 2 days later.
    struct Case
    {
        Fsrs::Grade grade;
        int days;
        double stability, difficulty;
    };
    const Case cases[] = {{Fsrs::Again, 1, 0.10088589, 8.806304},  {Fsrs::Hard, 1, 3.2494123, 6.7404594},
                          {Fsrs::Good, 1, 7.3153, 2.1112142},      {Fsrs::Easy, 1, 18.014914, 1.0},
                          {Fsrs::Again, 2, 0.112798266, 8.806304}, {Fsrs::Hard, 2, 4.4694576, 6.7404594}};
    Fsrs fsrs;
    for (const Case &c : cases) {
        Fsrs::Memory m = replay(fsrs, {{c.grade, 0}, {c.grade, c.days}});
        EXPECT_NEAR(m.stability, c.stability, kTolerance) << c.grade << " after " << c.days;
        EXPECT_NEAR(m.difficulty, c.difficulty, kTolerance) << c.grade << " after " << c.days;
    }
    // ts-fsrs "first repeat": the first answer's stability is w[grade - 1].
    EXPECT_DOUBLE_EQ(fsrs.first(Fsrs::Again).stability, 0.212);
    EXPECT_DOUBLE_EQ(fsrs.first(Fsrs::Again).difficulty, 6.4133);
    EXPECT_DOUBLE_EQ(fsrs.first(Fsrs::Good).stability, 2.3065);
    EXPECT_NEAR(fsrs.first(Fsrs::Good).difficulty, 2.11810397, 1e-8);
    EXPECT_DOUBLE_EQ(fsrs.first(Fsrs::Easy).difficulty, 1.0);
}

TEST(FsrsTest, PartsOfTheModel)
{
    Fsrs fsrs;
    const Fsrs::Grade grades[] = {Fsrs::Again, Fsrs::Hard, Fsrs::Good, Fsrs::Easy};
    // model_v6 test_next_difficulty (after the mean reversion) and test_next_stability.
    const double difficulty[] = {8.341763, 6.6659956, 4.990228, 3.3144615};
    const double recall[] = {25.602541, 28.226582, 58.656002, 127.226685};
    const double forget[] = {1.0525396, 1.1894329, 1.3680838, 1.584989};
    const double shortTerm[] = {1.596818, 5.0, 5.0, 8.12961};
    for (int i = 0; i < 4; ++i) {
        double d = i + 1.0, r = 0.9 - 0.1 * i;
        EXPECT_NEAR(fsrs.nextDifficulty(5.0, grades[i]), difficulty[i], kTolerance) << i;
        EXPECT_NEAR(fsrs.recallStability(d, 5.0, r, grades[i]), recall[i], kTolerance) << i;
        EXPECT_NEAR(fsrs.forgetStability(d, 5.0, r), forget[i], kTolerance) << i;
        EXPECT_NEAR(fsrs.shortTermStability(5.0, grades[i]), shortTerm[i], kTolerance) << i;
    }
    // The forgetting curve: recall is 0.9 after `stability` days (model_v6, algorithm.test.ts).
    const double t[] = {0, 1, 2, 3, 4, 5}, s[] = {1, 2, 3, 4, 4, 2};
    const double recallProbability[] = {1.0, 0.9403443, 0.9253786, 0.9185229, 0.9, 0.8261359};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(fsrs.retrievability(t[i], s[i]), recallProbability[i], 1e-6) << i;
    EXPECT_NEAR(fsrs.retrievability(2, 1), 0.84588465, 1e-7);
    EXPECT_NEAR(fsrs.retrievability(3, 1), 0.8093881, 1e-7);
}

TEST(FsrsTest, IntervalsForAStabilityAcrossDesiredRetentions)
{
    Fsrs fsrs;
    // inference.rs test_next_interval (f32 gives 3116766 for 0.1; doubles give 3116769, as ts-fsrs).
    const std::int64_t expected[] = {3116769, 34793, 2508, 387, 90, 27, 9, 3, 1, 1};
    for (int i = 1; i <= 10; ++i) {
        double days = std::max(1.0, std::round(fsrs.interval(1.0, i / 10.0)));
        EXPECT_EQ(static_cast<std::int64_t>(days), expected[i - 1]) << "retention " << i / 10.0;
    }
    EXPECT_NEAR(fsrs.interval(121.01552, 0.9), 121.01551, kTolerance);
    // Whole days from 1 to 36,500, and shorter the higher the retention.
    EXPECT_EQ(fsrs.intervalDays(1.0, 0.1), Fsrs::maxIntervalDays);
    EXPECT_EQ(fsrs.intervalDays(0.212, 0.9), 1);
    EXPECT_EQ(fsrs.intervalDays(2.3065, 0.9), 2);
    EXPECT_LT(fsrs.intervalDays(30, 0.97), fsrs.intervalDays(30, 0.9));
    EXPECT_LT(fsrs.intervalDays(30, 0.9), fsrs.intervalDays(30, 0.7));
}

TEST(FsrsTest, AnswersOnStudyDaysKeepRepsLapsesAndTheDueDay)
{
    Fsrs fsrs;
    ReviewState s = fsrs.answer(std::nullopt, 100, true, 0.9);
    EXPECT_EQ(s.firstDay, 100);
    EXPECT_EQ(s.lastDay, 100);
    EXPECT_EQ(s.dueDay, 102); // 2.3065 days
    EXPECT_EQ(s.reps, 1);
    EXPECT_EQ(s.lapses, 0);
    ReviewState sameDay = fsrs.answer(s, 100, false, 0.9); // a slip on the same day is no lapse
    EXPECT_EQ(sameDay.lapses, 0);
    EXPECT_EQ(sameDay.dueDay, 101);
    EXPECT_LT(sameDay.stability, s.stability);
    ReviewState lapse = fsrs.answer(s, 103, false, 0.9);
    EXPECT_EQ(lapse.reps, 2);
    EXPECT_EQ(lapse.lapses, 1);
    EXPECT_EQ(lapse.firstDay, 100);
    EXPECT_EQ(lapse.lastDay, 103);
    EXPECT_EQ(lapse.dueDay, 103 + fsrs.intervalDays(lapse.stability, 0.9));
    // An answer dated before the last one (a change of time zone) counts as the same day.
    EXPECT_EQ(fsrs.answer(s, 99, true, 0.9).stability, fsrs.answer(s, 100, true, 0.9).stability);
}

TEST(StudyDayTest, DaysStartAtFourInTheLearnersZoneAcrossDaylightSaving)
{
    struct Case
    {
        const char *zone;
        std::int64_t at;
        const char *day;
    };
    const Case cases[] = {
        // Berlin in winter (UTC+1): 03:30 still belongs to the day before, 04:00 starts the next.
        {"Europe/Berlin", utc(2026, 3, 28, 2, 30), "2026-03-27"},
        {"Europe/Berlin", utc(2026, 3, 28, 3, 0), "2026-03-28"},
        // Spring forward on 29 March 2026 (01:00 UTC): the day starts at 02:00 UTC, not 03:00.
        {"Europe/Berlin", utc(2026, 3, 29, 1, 59), "2026-03-28"},
        {"Europe/Berlin", utc(2026, 3, 29, 2, 0), "2026-03-29"},
        {"+01:00", utc(2026, 3, 29, 2, 30), "2026-03-28"},
        // Fall back on 25 October 2026: 04:00 is 03:00 UTC again.
        {"Europe/Berlin", utc(2026, 10, 25, 2, 59), "2026-10-24"},
        {"Europe/Berlin", utc(2026, 10, 25, 3, 0), "2026-10-25"},
        // New York changes on another date, 8 March 2026 at 07:00 UTC (UTC-5 to UTC-4).
        {"America/New_York", utc(2026, 3, 8, 7, 59), "2026-03-07"},
        {"America/New_York", utc(2026, 3, 8, 8, 0), "2026-03-08"},
        {"-05:00", utc(2026, 3, 8, 8, 30), "2026-03-07"},
        // One moment, several zones.
        {"Asia/Tokyo", utc(2026, 6, 1, 20, 0), "2026-06-02"},
        {"America/New_York", utc(2026, 6, 1, 20, 0), "2026-06-01"},
        {"+05:30", utc(2026, 6, 1, 20, 0), "2026-06-01"},
        {"+05:30", utc(2026, 6, 1, 22, 30), "2026-06-02"},
        {"-03:00", utc(2026, 6, 2, 6, 59), "2026-06-01"},
        {"UTC", utc(2026, 6, 2, 3, 59), "2026-06-01"},
        {"UTC", utc(1969, 12, 31, 12, 0), "1969-12-31"},
    };
    for (const Case &c : cases) {
        auto zone = StudyDay::zone(c.zone);
        ASSERT_TRUE(zone) << c.zone;
        EXPECT_EQ(StudyDay::label(zone->dayOf(c.at)), c.day) << c.zone << " at " << c.at;
    }
}

TEST(StudyDayTest, ZoneNamesAndOffsets)
{
    const std::pair<const char *, const char *> accepted[] = {{"Europe/Berlin", "Europe/Berlin"},
                                                              {"UTC", "UTC"},
                                                              {"Z", "UTC"},
                                                              {"+0530", "+05:30"},
                                                              {"-03", "-03:00"},
                                                              {"+14:00", "+14:00"},
                                                              {"Asia/Tehran", "Asia/Tehran"}};
    for (auto [given, name] : accepted) {
        auto zone = StudyDay::zone(given);
        ASSERT_TRUE(zone) << given;
        EXPECT_EQ(zone->name(), name);
    }
    for (const char *refused : {"", "Mars/Olympus", "+15:00", "+05:60", "../../etc/passwd", "Europe/Berlin\n", "5"})
        EXPECT_FALSE(StudyDay::zone(refused)) << refused;
}
