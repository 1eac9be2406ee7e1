// The equity engine: board symmetry, per-board scoring against a pairwise
// count, published exact equities, and the Monte Carlo estimates.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "support/Sanitized.h"
#include "tools/rank/Equity.h"
#include "tools/rank/Ranking.h"

namespace kibbo::rank {
namespace {

using kibbo::test_support::kSanitized;

std::array<std::array<int, kSuits>, 24> SuitRenamings() {
    std::array<int, kSuits> p = {0, 1, 2, 3};
    std::array<std::array<int, kSuits>, 24> all{};
    for (auto& r : all) {
        r = p;
        std::next_permutation(p.begin(), p.end());
    }
    return all;
}

Board Renamed(const Board& b, const std::array<int, kSuits>& renaming) {
    Board out{};
    for (int i = 0; i < 5; ++i) out[i] = MakeCard(RankOf(b[i]), renaming[SuitOf(b[i])]);
    std::sort(out.begin(), out.end());
    return out;
}

Board ParseBoard(const char* text) {
    auto cards = ParseCards(text);
    Board b{};
    std::copy(cards.begin(), cards.end(), b.begin());
    return b;
}

// Every canonical board stands for exactly the boards its suit renamings
// reach, and together they cover every board once.
TEST(CanonicalBoards, WeightsAreTheSizesOfTheSuitClassesAndCoverEveryBoard) {
    const auto boards = CanonicalBoards();
    std::uint64_t total = 0;
    for (const auto& b : boards) total += b.weight;
    EXPECT_EQ(total, 2598960u);
    EXPECT_EQ(boards.size(), 134459u);  // published count of suit-distinct five-card boards
    const auto renamings = SuitRenamings();
    const std::size_t step = kSanitized ? 97 : 1;
    for (std::size_t i = 0; i < boards.size(); i += step) {
        std::set<Board> images;
        for (const auto& r : renamings) images.insert(Renamed(boards[i].cards, r));
        ASSERT_EQ(images.size(), boards[i].weight) << i;
    }
}

// Scores from a plain count over every pair of disjoint hands.
std::array<std::uint32_t, kHoleCombos> PairwiseScores(const Board& board) {
    const Evaluator& ev = Evaluator::Get();
    const auto& combos = HoleCombos();
    std::array<int, kHoleCombos> value{};
    for (int i = 0; i < kHoleCombos; ++i) {
        std::array<Card, 7> cards = {combos[i][0], combos[i][1], board[0], board[1],
                                     board[2],     board[3],     board[4]};
        std::sort(cards.begin(), cards.end());
        value[i] = std::adjacent_find(cards.begin(), cards.end()) != cards.end()
                       ? -1
                       : ev.Evaluate(std::span<const Card>(cards));
    }
    std::array<std::uint32_t, kHoleCombos> scores{};
    for (int i = 0; i < kHoleCombos; ++i) {
        for (int j = 0; j < kHoleCombos && value[i] >= 0; ++j) {
            const auto& a = combos[i];
            const auto& b = combos[j];
            if (value[j] < 0 || a[0] == b[0] || a[0] == b[1] || a[1] == b[0] || a[1] == b[1])
                continue;
            scores[i] += value[i] > value[j] ? 2 : (value[i] == value[j] ? 1 : 0);
        }
    }
    return scores;
}

TEST(BoardScorer, AgreesWithAPairwiseCount) {
    const char* boards[] = {
        "Ah Kh Qh Jh Th",  // the board plays: every hand ties with every other
        "Kh Kd 7c 7s 2h",  // paired board: counterfeits and kickers
        "2h 5h 9h Jh Kh",  // four-flush and flush draws
        "As 2d 3c 4h 9s",  // wheel straights
        "9c 9d 9h 9s Ac",  // quads on board, ace kicker on board
        "Tc Jd Qh 3s 3c",
    };
    BoardScorer scorer;
    std::array<std::uint32_t, kHoleCombos> scores{};
    for (const char* text : boards) {
        const Board board = ParseBoard(text);
        scorer.Score(board, scores);
        const auto expected = PairwiseScores(board);
        int wrong = 0;
        for (int i = 0; i < kHoleCombos; ++i) wrong += scores[i] != expected[i];
        EXPECT_EQ(wrong, 0) << text;
    }
    scorer.Score(ParseBoard("Ah Kh Qh Jh Th"), scores);
    EXPECT_EQ(scores[ComboIndex(ParseCard("2c"), ParseCard("3d"))], 990u);  // C(45,2) ties
    EXPECT_EQ(scores[ComboIndex(ParseCard("Ah"), ParseCard("3d"))], 0u);    // touches the board
}

// Renaming the suits of a board changes no class's total.
TEST(BoardScorer, ClassTotalsDoNotDependOnSuitNames) {
    BoardScorer scorer;
    std::array<std::uint32_t, kHoleCombos> scores{};
    for (const char* text : {"Kh Kd 7c 7s 2h", "2h 5h 9h Jh Kc", "As 2d 3c 4h 9s"}) {
        const Board board = ParseBoard(text);
        ClassTotals reference{};
        scorer.Score(board, scores);
        AddScores(scores, 1, reference);
        for (const auto& r : SuitRenamings()) {
            ClassTotals totals{};
            scorer.Score(Renamed(board, r), scores);
            AddScores(scores, 1, totals);
            ASSERT_EQ(totals, reference) << text;
        }
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Exact all-in equity against one random hand, ties counted one half.
TEST(ExactEquity, ReproducesPublishedFiguresAndTheCommittedRanking) {
    if (kSanitized) GTEST_SKIP() << "the exact computation runs natively only";
    const struct {
        const char* hand;
        double equity;
    } published[] = {
        {"AA", 0.8520371},  {"KK", 0.8239568},  {"QQ", 0.7992516},  {"JJ", 0.7746947},
        {"TT", 0.7501178},  {"99", 0.7205725},  {"88", 0.6916304},  {"AKs", 0.6704463},
        {"77", 0.6623602},  {"A4s", 0.5903364}, {"A7o", 0.5884120}, {"K8s", 0.5831235},
        {"QJo", 0.5813469}, {"Q9s", 0.5766432}, {"K2s", 0.5321173}, {"J7s", 0.5232478},
        {"Q2o", 0.4729544}, {"86s", 0.4624327}, {"85o", 0.4142753}, {"64s", 0.4133332},
        {"93o", 0.4001951}, {"72o", 0.3458365},
    };
    const ExactEquity exact = ComputeExact(CanonicalBoards(), 2);
    for (const auto& p : published) {
        EXPECT_NEAR(exact.Equity(HandClass::Parse(p.hand).Index()), p.equity, 1e-6) << p.hand;
    }
    const auto ranking = RankClasses([&](int a, int b) { return exact.Stronger(a, b); });
    EXPECT_EQ(RankingText(ranking), ReadFile(KIBBO_SOURCE_DIR "/169.txt"))
        << "169.txt is not the tool's current output";
}

double PublishedHeadsUp(const char* hand) {
    const struct {
        const char* hand;
        double equity;
    } figures[] = {{"AA", 0.8520371}, {"A4s", 0.5903364}, {"Q2o", 0.4729544}, {"72o", 0.3458365}};
    for (const auto& f : figures)
        if (std::string(f.hand) == hand) return f.equity;
    return NAN;
}

// A deal shared by all hands gives every hand the share that dealing its
// own cards one by one from the same deck, skipping its two, gives it.
TEST(SharedDeal, EveryHandGetsTheShareOfItsOwnDeal) {
    std::mt19937_64 rng(23);
    for (int opponents : {1, 2, 5, 9}) {
        SharedDeal deal(opponents);
        std::array<Card, kDeckSize> deck{};
        for (int c = 0; c < kDeckSize; ++c) deck[c] = static_cast<Card>(c);
        std::array<int, kClasses> shares{};
        for (int round = 0; round < (kSanitized ? 3 : 40); ++round) {
            std::shuffle(deck.begin(), deck.end(), rng);
            deal.Deal(deck);
            for (const auto& combo : HoleCombos()) {
                ASSERT_EQ(deal.Share(combo[0], combo[1]),
                          ShareOfDeal(deck, combo[0], combo[1], opponents))
                    << opponents << " opponents, " << CardName(combo[0]) << CardName(combo[1]);
            }
            deal.ShareOfEveryClass(shares);
            for (int c = 0; c < kClasses; ++c) {
                const HandClass h = HandClass::FromIndex(c);
                const Card a = MakeCard(h.high, 0), b = MakeCard(h.low, h.suited ? 0 : 1);
                ASSERT_EQ(shares[c], ShareOfDeal(deck, a, b, opponents)) << h.Name();
            }
        }
    }
}

MonteCarloEquity FixedRun(int opponents, int samples, std::uint64_t seed, int threads) {
    MonteCarloOptions options;
    options.opponents = opponents;
    options.samples = samples;
    options.seed = seed;
    options.threads = threads;
    return ComputeMonteCarlo(options);
}

TEST(MonteCarloEquity, AgreesWithExactFiguresAgainstOneOpponent) {
    const int samples = kSanitized ? 4000 : 40000;
    const MonteCarloEquity mc = FixedRun(1, samples, 7, 2);
    for (const char* hand : {"AA", "A4s", "Q2o", "72o"}) {
        const int c = HandClass::Parse(hand).Index();
        EXPECT_GT(mc.standardError[c], 0.0);
        EXPECT_NEAR(mc.equity[c], PublishedHeadsUp(hand), 4.5 * mc.standardError[c]) << hand;
    }
}

// Against n opponents an average starting hand gets 1/(n+1) of the pot:
// the combo-weighted mean over all classes must come out at the fair share.
TEST(MonteCarloEquity, AverageHandGetsItsFairShareAndThreadsDoNotMatter) {
    const int samples = kSanitized ? 9000 : 20000;  // several batches of deals
    for (int opponents : {2, 5, 9}) {
        const MonteCarloEquity mc = FixedRun(opponents, samples, 11, 2);
        // All hands see the same deals, so their errors are correlated: bound
        // the error of the mean as if they moved together.
        double mean = 0, error = 0;
        for (int c = 0; c < kClasses; ++c) {
            const double w = HandClass::FromIndex(c).Combos() / double(kHoleCombos);
            mean += w * mc.equity[c];
            error += w * mc.standardError[c];
        }
        EXPECT_EQ(mc.samples, samples);
        EXPECT_NEAR(mean, 1.0 / (opponents + 1), 4 * error) << opponents;
        const int aa = HandClass::Parse("AA").Index();
        const int seven2 = HandClass::Parse("72").Index();
        EXPECT_GT(mc.equity[aa], 2.0 / (opponents + 1)) << opponents;
        EXPECT_LT(mc.equity[seven2], 1.0 / (opponents + 1)) << opponents;
        if (opponents == 2) {
            const MonteCarloEquity single = FixedRun(opponents, samples, 11, 1);
            EXPECT_EQ(single.equity, mc.equity);
        }
    }
}

}  // namespace
}  // namespace kibbo::rank
