/*
 * Implements the FSRS-6 memory model: first and next compute a word's stability and difficulty
 * after a graded answer, retrievability and interval convert between elapsed days and recall
 * probability, and answer folds a pass or fail on a study day into a ReviewState with its next due
 * day. Stability and difficulty are clamped after each step, keeping them between fixed bounds.
 */
#include "services/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace vocaby {
namespace {

// Stability stays positive, which the divisions in retrievability and interval and the negative
// powers need, and at most 36500 days.
constexpr double kStabilityMin = 0.001;
constexpr double kStabilityMax = 36500.0;
constexpr double kDifficultyMin = 1.0;
constexpr double kDifficultyMax = 10.0;

double clampStability(double s)
{
    return std::clamp(s, kStabilityMin, kStabilityMax);
}
double clampDifficulty(double d)
{
    return std::clamp(d, kDifficultyMin, kDifficultyMax);
}

} // namespace

const Fsrs::Weights &Fsrs::defaultWeights()
{
    // FSRS-6 defaults, fitted on the open spaced-repetition benchmark's reviews.
    static const Weights w = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
                              1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    return w;
}

// decay_ and factor_ depend only on the last weight and are computed once; factor_ makes
// retrievability equal 0.9 when elapsed days equal the stability, since (1 + factor_)^decay_ is
// 0.9.
Fsrs::Fsrs(const Weights &w)
    : w_(w)
    , decay_(-w[20])
    , factor_(std::pow(0.9, 1.0 / -w[20]) - 1.0)
{}

Fsrs::Memory Fsrs::first(Grade grade) const
{
    // The grade indexes the first four weights directly: Again takes w_[0], Good takes w_[2].
    return {clampStability(w_[grade - 1]), clampDifficulty(initialDifficulty(grade))};
}

Fsrs::Memory Fsrs::next(const Memory &m, std::int64_t elapsedDays, Grade grade) const
{
    double stability;
    // Zero or negative elapsed days use the short-term rule; answer never passes a negative value
    // because it clamps at 0.
    if (elapsedDays <= 0) {
        stability = shortTermStability(m.stability, grade);
    } else {
        double r = retrievability(static_cast<double>(elapsedDays), m.stability);
        stability = grade == Again ? forgetStability(m.difficulty, m.stability, r)
                                   : recallStability(m.difficulty, m.stability, r, grade);
    }
    return {clampStability(stability), nextDifficulty(m.difficulty, grade)};
}

double Fsrs::retrievability(double elapsedDays, double stability) const
{
    return std::pow(1.0 + factor_ * elapsedDays / stability, decay_);
}

double Fsrs::interval(double stability, double retention) const
{
    // The inverse of retrievability: with retention 0.9 the bracket equals factor_, so the
    // interval is exactly the stability.
    return stability / factor_ * (std::pow(retention, 1.0 / decay_) - 1.0);
}

std::int64_t Fsrs::intervalDays(double stability, double retention) const
{
    // Rounded to the nearest day, then clamped: a stability of 0.4 at retention 0.9 gives an
    // interval of 0.4, rounded to 0 and raised to 1.
    double days = std::round(interval(stability, retention));
    return static_cast<std::int64_t>(std::clamp(days, 1.0, static_cast<double>(maxIntervalDays)));
}

ReviewState Fsrs::answer(const std::optional<ReviewState> &before, std::int64_t day, bool passed,
                         double retention) const
{
    Grade grade = passed ? Good : Again;
    ReviewState state;
    Memory memory;
    if (before) {
        state = *before;
        // A day earlier than the last answer counts as the same day rather than a negative gap.
        std::int64_t elapsed = std::max<std::int64_t>(0, day - before->lastDay);
        memory = next({before->stability, before->difficulty}, elapsed, grade);
        // A failure counts as a lapse only on a later day; failing again on the same day adds
        // none, while reps grows with every answer.
        if (!passed && elapsed > 0)
            ++state.lapses;
    } else {
        memory = first(grade);
        // firstDay is set only on the first answer; later answers keep it through the copied
        // state.
        state.firstDay = day;
    }
    ++state.reps;
    state.stability = memory.stability;
    state.difficulty = memory.difficulty;
    state.lastDay = day;
    state.dueDay = day + intervalDays(memory.stability, retention);
    return state;
}

double Fsrs::initialDifficulty(Grade grade) const
{
    return w_[4] - std::exp(w_[5] * (static_cast<double>(grade) - 1.0)) + 1.0;
}

double Fsrs::nextDifficulty(double difficulty, Grade grade) const
{
    // With Good (3) delta is zero, so only the mean reversion moves difficulty; Again makes delta
    // 2*w_[6], scaled by (10 - d)/9 so it shrinks as difficulty nears 10.
    double delta = -w_[6] * (static_cast<double>(grade) - 3.0);
    double damped = difficulty + (10.0 - difficulty) * delta / 9.0;
    // Mean reversion towards the initial difficulty of an Easy first answer (unclamped).
    return clampDifficulty(w_[7] * initialDifficulty(Easy) + (1.0 - w_[7]) * damped);
}

double Fsrs::recallStability(double d, double s, double r, Grade grade) const
{
    double hardPenalty = grade == Hard ? w_[15] : 1.0;
    double easyBonus = grade == Easy ? w_[16] : 1.0;
    return s
        * (1.0
           + std::exp(w_[8]) * (11.0 - d) * std::pow(s, -w_[9]) * (std::exp((1.0 - r) * w_[10]) - 1.0) * hardPenalty
               * easyBonus);
}

double Fsrs::forgetStability(double d, double s, double r) const
{
    // The result is capped at s / exp(w_[17]*w_[18]), so a failure never leaves stability above
    // that fraction of the old one.
    double longTerm = w_[11] * std::pow(d, -w_[12]) * (std::pow(s + 1.0, w_[13]) - 1.0) * std::exp((1.0 - r) * w_[14]);
    double shortTermBound = s / std::exp(w_[17] * w_[18]);
    return std::min(longTerm, shortTermBound);
}

double Fsrs::shortTermStability(double s, Grade grade) const
{
    // Grows or shrinks with the grade's distance from Good and falls as stability grows, through
    // the power -w_[19].
    double increase = std::exp(w_[17] * (static_cast<double>(grade) - 3.0 + w_[18])) * std::pow(s, -w_[19]);
    // An answer other than Again never lowers the stability on the same day.
    if (grade >= Hard)
        increase = std::max(increase, 1.0);
    return s * increase;
}

} // namespace vocaby
