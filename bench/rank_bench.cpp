// Speed of the hand evaluator and of the exact equity computation.
//
// Evaluator: every one of the 133,784,560 seven-card hands in enumeration
// order (the keys summed incrementally, as table-driven evaluators are
// usually measured), and random seven-card hands from a table of 2^20
// (seven card keys summed per hand). Items per second = evaluations per second.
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

void BM_EvaluateRandom(benchmark::State& state) {
    const Evaluator& ev = Evaluator::Get();
    constexpr std::size_t kHands = 1 << 20;
    std::vector<std::array<Card, 7>> hands(kHands);
    std::mt19937_64 rng(7);
    std::array<Card, kDeckSize> deck{};
    std::iota(deck.begin(), deck.end(), Card{0});
    for (auto& h : hands) {
        for (int j = 0; j < 7; ++j) std::swap(deck[j], deck[j + rng() % (kDeckSize - j)]);
        std::copy(deck.begin(), deck.begin() + 7, h.begin());
    }
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const auto& h : hands) sum += ev.Evaluate7(h);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kHands);
}
BENCHMARK(BM_EvaluateRandom)->Unit(benchmark::kMillisecond);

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

}  // namespace

int main(int argc, char** argv) {
    return kibbo::bench::RunAndPrintRatios(argc, argv, [](const kibbo::bench::RatioReporter& r) {
        // How much faster taking one board per suit pattern is than every board.
        r.PrintRatio("exact equities, every board / one board per suit pattern",
                     "BM_ExactEquities/all_boards:1/iterations:1/process_time/real_time",
                     "BM_ExactEquities/all_boards:0/iterations:1/process_time/real_time", 0);
    });
}
