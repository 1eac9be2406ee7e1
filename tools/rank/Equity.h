// All-in equity of the 169 starting hands: exactly against one random hand,
// and by Monte Carlo against two to nine random hands.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "Cards.h"
#include "Evaluator.h"

namespace kibbo::rank {

using Board = std::array<Card, 5>;

struct WeightedBoard {
    Board cards{};
    std::uint32_t weight = 1;  // how many boards it stands for
};

// Boards, one per class of boards that differ only by a renaming of the
// suits: the representative whose per-suit rank sets are non-increasing
// (clubs >= diamonds >= hearts >= spades), weighted by the size of its class.
std::vector<WeightedBoard> CanonicalBoards();
// All 2,598,960 boards with weight 1 (the straightforward enumeration).
std::vector<WeightedBoard> AllBoards();

// Scores every two-card hand on one board against every other two-card
// hand that shares no card with it or the board: 2 per win, 1 per tie.
// Hands that touch the board score 0.
class BoardScorer {
public:
    BoardScorer();
    void Score(const Board& board, std::span<std::uint32_t, kHoleCombos> scores);

private:
    const Evaluator& eval_;
    std::array<HandKey, kDeckSize> keys_{};
    std::vector<std::uint32_t> entries_, sorted_;  // value << 16 | combo
};

// Sum over boards and over the combos of each class of weight * score.
using ClassTotals = std::array<std::uint64_t, kClasses>;
void AddScores(std::span<const std::uint32_t, kHoleCombos> scores, std::uint64_t weight,
               ClassTotals& totals);

struct ExactEquity {
    ClassTotals doubled{};  // twice the wins plus the ties, over all combos of the class
    // Every combo meets C(50,2) opponents on C(48,5) boards each.
    static constexpr std::uint64_t kMatchupsPerCombo = 1225ull * 1712304ull;

    double Equity(int classIndex) const;
    // Whether class a's equity exceeds class b's (compared exactly).
    bool Stronger(int a, int b) const;
};

// Scores the boards on `threads` threads (1 or more) and adds them up.
ExactEquity ComputeExact(std::span<const WeightedBoard> boards, int threads);

struct MonteCarloEquity {
    std::array<double, kClasses> equity{};
    std::array<double, kClasses> standardError{};
};

// Equity against `opponents` random hands (1 to 9): for each class,
// `samples` random deals of the opponents' cards and the board, the hand
// taking 1/k of the pot when it ties with k - 1 others for the best hand.
// Each class draws from its own generator seeded from `seed`, so the result
// does not depend on the number of threads.
MonteCarloEquity ComputeMonteCarlo(int opponents, int samples, std::uint64_t seed, int threads);

}  // namespace kibbo::rank
