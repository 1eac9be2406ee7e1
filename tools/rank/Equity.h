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

// A pot share as a whole number: 2520 (the least common multiple of 1 to
// 10) for a hand that wins alone, 2520 / k when it ties with k - 1 others.
inline constexpr int kWholePot = 2520;

// One deal of the board and of `opponents` hands, shared by every starting
// hand: the cards are taken from the top of one shuffled deck, skipping the
// starting hand's own two cards. Hands that do not hold one of the first
// cards see the very same deal, so the opponents' values are evaluated once
// per deal; only a starting hand whose card is among them needs more.
class SharedDeal {
public:
    explicit SharedDeal(int opponents);
    // Cards read from the top of a shuffled deck: the board, the opponents'
    // cards, and two spare ones for the hands whose cards are skipped.
    int CardsUsed() const { return cards_ + 2; }
    // deck: at least CardsUsed() distinct cards, the top first.
    void Deal(std::span<const Card> deck);
    // Pot share (of kWholePot) of the hand (a, b) in the current deal.
    int Share(Card a, Card b) const;
    // The share of every class, each dealt as clubs (and diamonds for the
    // second card of an unsuited hand), by class index.
    void ShareOfEveryClass(std::array<int, kClasses>& shares) const;

private:
    const Evaluator& eval_;
    int opponents_, cards_;  // cards_: the board and the opponents' hands
    std::array<Card, kDeckSize> top_{};
    std::array<std::uint8_t, kDeckSize> position_{};  // in top_, or CardsUsed() when below
    HandKey board_;
    // Values on the board of the cards at positions 5 + 2o, 6 + 2o (even)
    // and 6 + 2o, 7 + 2o (odd). A hand whose deal skips none of its cards
    // before opponent o meets even_[o] there, one skipped card odd_[o], two
    // skipped cards even_[o + 1].
    std::array<HandValue, 10> even_{}, odd_{};
    // The best of the opponents' hands and how many hold it, for the share
    // of a hand that beats, ties or loses to it.
    struct Outcome {
        HandValue best = 0;
        std::array<int, 3> shares{};  // losing, tying, winning
        int ShareOf(HandValue hero) const { return shares[(hero >= best) + (hero > best)]; }
    };
    Outcome base_{};                          // the deal as it is
    std::array<Outcome, 23> without_{};       // without the card at position p
    std::array<HandKey, 23> withoutBoard_{};  // and its board
};

// The same share, dealt out card by card: the first 5 + 2 * opponents cards
// of the deck that are neither a nor b.
int ShareOfDeal(std::span<const Card> deck, Card a, Card b, int opponents);

struct MonteCarloOptions {
    int opponents = 2;              // 1 to 9
    std::int64_t samples = 200000;  // deals per hand: a cap when adaptive
    std::uint64_t seed = 169;
    int threads = 1;
    bool adaptive = false;       // stop once every pair of neighbours is settled
    bool shared = true;          // one deal for all hands; false: each hand its own deals
    double settleZ = 3.0;        // neighbours differ by this many standard errors,
    double tieTolerance = 1e-4;  // or by less than this much equity
};

struct MonteCarloEquity {
    std::array<double, kClasses> equity{};
    std::array<double, kClasses> standardError{};
    std::int64_t samples = 0;  // deals per hand
    // The classes strongest first, and for each but the last the standard
    // error of its equity minus the next one's, from batches of deals.
    std::vector<int> order;
    std::vector<double> neighbourError;
    int unsettled = 0;  // neighbour pairs neither settled nor tied
};

// Equity against `opponents` random hands: random deals, the hand taking
// 1/k of the pot when it ties with k - 1 others for the best hand. Deals come
// in batches, each from its own generator seeded from the seed and the batch
// number, so the result does not depend on the number of threads.
MonteCarloEquity ComputeMonteCarlo(const MonteCarloOptions& options);

}  // namespace kibbo::rank
