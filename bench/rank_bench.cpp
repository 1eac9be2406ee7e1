// Speed of the hand evaluator and of the exact equity computation.
//
// Evaluator: every one of the 133,784,560 seven-card hands in enumeration
// order (the keys summed incrementally, as table-driven evaluators are
// usually measured), and random seven-card hands from a table of 2^20
// (seven card keys summed per hand). Items per second = evaluations per second.
// The two halves of a random evaluation are also timed alone: summing the
// seven card keys, and the table lookups on keys summed beforehand.
//
// Monte Carlo equities against 2, 5 and 9 opponents on two threads: one
// deal shared by all 169 hands against every hand dealt its own cards.
// Items per second = hands dealt per second.
//
// Exact equities of the 169 hands on two threads: boards taken once per
// suit pattern (134,459 boards) against every one of the 2,598,960 boards;
// the ratio of the two is printed. Process CPU time, since work runs on
// several threads; the wall time is shown as well.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "tools/rank/Equity.h"
#include "tools/rank/Evaluator.h"

namespace {

using namespace kibbo::rank;

void BM_EvaluateSequential(benchmark::State& state) {
    const Evaluator& ev = Evaluator::Get();
    std::array<HandKey, kDeckSize> key{};
    for (int c = 0; c < kDeckSize; ++c) key[c] = Evaluator::KeyOf(static_cast<Card>(c));
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (int a = 0; a < kDeckSize; ++a)
            for (int b = a + 1; b < kDeckSize; ++b) {
                const HandKey kb = key[a] + key[b];
                for (int c = b + 1; c < kDeckSize; ++c) {
                    const HandKey kc = kb + key[c];
                    for (int d = c + 1; d < kDeckSize; ++d) {
                        const HandKey kd = kc + key[d];
                        for (int e = d + 1; e < kDeckSize; ++e) {
                            const HandKey ke = kd + key[e];
                            for (int f = e + 1; f < kDeckSize; ++f) {
                                const HandKey kf = ke + key[f];
                                for (int g = f + 1; g < kDeckSize; ++g)
                                    sum += ev.Evaluate7(kf + key[g]);
                            }
                        }
                    }
                }
            }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 133784560);
}
BENCHMARK(BM_EvaluateSequential)->Unit(benchmark::kMillisecond);

constexpr std::size_t kRandomHands = 1 << 20;

const std::vector<std::array<Card, 7>>& RandomHands() {
    static const auto hands = [] {
        std::vector<std::array<Card, 7>> h(kRandomHands);
        std::mt19937_64 rng(7);
        std::array<Card, kDeckSize> deck{};
        std::iota(deck.begin(), deck.end(), Card{0});
        for (auto& hand : h) {
            for (int j = 0; j < 7; ++j) std::swap(deck[j], deck[j + rng() % (kDeckSize - j)]);
            std::copy(deck.begin(), deck.begin() + 7, hand.begin());
        }
        return h;
    }();
    return hands;
}

void BM_EvaluateRandom(benchmark::State& state) {
    const Evaluator& ev = Evaluator::Get();
    const auto& hands = RandomHands();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const auto& h : hands) sum += ev.Evaluate7(h);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRandomHands);
}
BENCHMARK(BM_EvaluateRandom)->Unit(benchmark::kMillisecond);

// The key sums of random hands alone, as BM_EvaluateRandom forms them.
void BM_SumKeysRandom(benchmark::State& state) {
    const auto& hands = RandomHands();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const auto& h : hands) {
            const HandKey k = Evaluator::KeyOf7(h);
            sum += k.counts ^ k.cards;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRandomHands);
}
BENCHMARK(BM_SumKeysRandom)->Unit(benchmark::kMillisecond);

// The table lookups alone, on the keys of the random hands summed beforehand.
void BM_LookupRandomKeys(benchmark::State& state) {
    const Evaluator& ev = Evaluator::Get();
    std::vector<HandKey> keys;
    for (const auto& h : RandomHands()) keys.push_back(Evaluator::KeyOf(h));
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const HandKey& k : keys) sum += ev.Evaluate7(k);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRandomHands);
}
BENCHMARK(BM_LookupRandomKeys)->Unit(benchmark::kMillisecond);

void BM_ScoreBoard(benchmark::State& state) {
    const auto boards = CanonicalBoards();
    BoardScorer scorer;
    std::array<std::uint32_t, kHoleCombos> scores{};
    std::size_t i = 0;
    for (auto _ : state) {
        scorer.Score(boards[i].cards, scores);
        benchmark::DoNotOptimize(scores.data());
        i = (i + 7919) % boards.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScoreBoard)->Unit(benchmark::kMicrosecond);

void BM_ExactEquities(benchmark::State& state) {
    const auto boards = state.range(0) == 0 ? CanonicalBoards() : AllBoards();
    for (auto _ : state) {
        ExactEquity exact = ComputeExact(boards, 2);
        benchmark::DoNotOptimize(exact.doubled.data());
    }
    state.counters["boards"] = static_cast<double>(boards.size());
}
BENCHMARK(BM_ExactEquities)
    ->ArgName("all_boards")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

constexpr int kDealsPerRun = 3 * 4096;

void BM_MonteCarlo(benchmark::State& state) {
    MonteCarloOptions options;
    options.opponents = static_cast<int>(state.range(0));
    options.shared = state.range(1) != 0;
    options.samples = kDealsPerRun;
    options.threads = 2;
    for (auto _ : state) {
        const MonteCarloEquity mc = ComputeMonteCarlo(options);
        benchmark::DoNotOptimize(mc.equity.data());
    }
    state.SetItemsProcessed(state.iterations() * kDealsPerRun * kClasses);
}
BENCHMARK(BM_MonteCarlo)
    ->ArgNames({"opponents", "shared"})
    ->ArgsProduct({{2, 5, 9}, {1, 0}})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kibbo::bench::RunAndPrintRatios(argc, argv, [](const kibbo::bench::RatioReporter& r) {
        // Evaluations per second in random order over those in enumeration
        // order (times per iteration scaled by the hands in an iteration).
        const double sequential = r.Median("BM_EvaluateSequential") / 133784560.0;
        const double random = r.Median("BM_EvaluateRandom") / kRandomHands;
        if (sequential > 0 && random > 0) {
            std::printf(
                "ratio evaluation speed, random order / enumeration order = %.2f "
                "(no bound)\n",
                sequential / random);
        }
        // How much faster taking one board per suit pattern is than every board.
        r.PrintRatio("exact equities, every board / one board per suit pattern",
                     "BM_ExactEquities/all_boards:1/iterations:1/process_time/real_time",
                     "BM_ExactEquities/all_boards:0/iterations:1/process_time/real_time", 0);
        // How much faster one deal shared by all hands is than a deal per hand.
        for (const char* n : {"2", "5", "9"}) {
            const std::string base = std::string("BM_MonteCarlo/opponents:") + n;
            const std::string label =
                std::string("Monte Carlo against ") + n + ", a deal per hand / one shared deal";
            r.PrintRatio(label.c_str(), base + "/shared:0/process_time/real_time",
                         base + "/shared:1/process_time/real_time", 0);
        }
    });
}
