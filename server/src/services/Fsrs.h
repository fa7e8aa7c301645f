#pragma once
#include "records/ReviewState.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vocaby {

// The FSRS-6 scheduler with its published default parameters (21 weights), counted in
// whole days: an answer on the same day as the one before follows the short-term rule,
// the interval comes from the stability and the desired retention, without fuzz.
// "I know" is graded Good (3), "I don't know" Again (1).
class Fsrs
{
public:
    enum Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };
    struct Memory
    {
        double stability = 0;
        double difficulty = 0;
    };
    using Weights = std::array<double, 21>;
    static constexpr double defaultRetention = 0.9;
    static constexpr std::int64_t maxIntervalDays = 36500;
    static const Weights &defaultWeights();

    explicit Fsrs(const Weights &w = defaultWeights());

    // The memory after the first answer.
    Memory first(Grade grade) const;
    // The memory after an answer `elapsedDays` whole days after the one before (0: the same day).
    Memory next(const Memory &memory, std::int64_t elapsedDays, Grade grade) const;
    // The probability of recall `elapsedDays` after an answer that left `stability`.
    double retrievability(double elapsedDays, double stability) const;
    // Days until recall falls to `retention`, unrounded.
    double interval(double stability, double retention) const;
    // The same in whole days, at least 1 and at most maxIntervalDays.
    std::int64_t intervalDays(double stability, double retention) const;
    // A word's state after an answer on study day `day`.
    ReviewState answer(const std::optional<ReviewState> &before, std::int64_t day, bool passed, double retention) const;

    // The parts of the model, each as published.
    double initialDifficulty(Grade grade) const;
    double nextDifficulty(double difficulty, Grade grade) const;
    double recallStability(double difficulty, double stability, double retrievability, Grade grade) const;
    double forgetStability(double difficulty, double stability, double retrievability) const;
    double shortTermStability(double stability, Grade grade) const;

private:
    Weights w_;
    double decay_;  // -w20
    double factor_; // 0.9^(1/decay) - 1, so that recall is 0.9 after `stability` days
};

} // namespace vocaby
