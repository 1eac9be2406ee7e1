// Speed of the hand evaluator and of the exact equity computation.
//
// Evaluator, and HashEvaluator (the previous evaluator) for reference, with
// the repetitions of the two interleaved in random order so that both see the
// same load: every one of the 133,784,560 seven-card hands in enumeration
// order (the keys summed incrementally, as table-driven evaluators are
// usually measured), and 20 M random seven-card hands dealt beforehand
// (seven card keys summed per hand). Items per second = evaluations per
// second; the ratios new / previous of the medians are printed. Also timed:
// building each evaluator's tables, summing the seven card keys alone, and
// the table lookups alone on keys summed beforehand.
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
#include <type_traits>
#include <vector>

#include "RatioReporter.h"
#include "tools/rank/Equity.h"
#include "tools/rank/Evaluator.h"
#include "tools/rank/HashEvaluator.h"

namespace {

using namespace kibbo::rank;

constexpr int kEvaluatorRepetitions = 7;
constexpr const char* kRepeats = "/repeats:7";  // in the names of repeated benchmarks
constexpr std::uint64_t kAllHands = 133784560;

template <class Eval>
void BM_EvaluateSequential(benchmark::State& state) {
    const Eval& ev = Eval::Get();
    using Key = decltype(Eval::KeyOf(Card{0}));
    std::array<Key, kDeckSize> key{};
    for (int c = 0; c < kDeckSize; ++c) key[c] = Eval::KeyOf(static_cast<Card>(c));
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (int a = 0; a < kDeckSize; ++a)
            for (int b = a + 1; b < kDeckSize; ++b) {
                const Key kb = key[a] + key[b];
                for (int c = b + 1; c < kDeckSize; ++c) {
                    const Key kc = kb + key[c];
                    for (int d = c + 1; d < kDeckSize; ++d) {
                        const Key kd = kc + key[d];
                        for (int e = d + 1; e < kDeckSize; ++e) {
                            const Key ke = kd + key[e];
                            for (int f = e + 1; f < kDeckSize; ++f) {
                                const Key kf = ke + key[f];
                                for (int g = f + 1; g < kDeckSize; ++g)
                                    sum += ev.Evaluate7(kf + key[g]);
                            }
                        }
                    }
                }
            }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kAllHands);
}
BENCHMARK(BM_EvaluateSequential<Evaluator>)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kEvaluatorRepetitions);
BENCHMARK(BM_EvaluateSequential<HashEvaluator>)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kEvaluatorRepetitions);

constexpr std::size_t kRandomHands = 20'000'000;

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

template <class Eval>
void BM_EvaluateRandom(benchmark::State& state) {
    const Eval& ev = Eval::Get();
    const auto& hands = RandomHands();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const auto& h : hands) sum += ev.Evaluate7(h);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRandomHands);
}
BENCHMARK(BM_EvaluateRandom<Evaluator>)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kEvaluatorRepetitions);
BENCHMARK(BM_EvaluateRandom<HashEvaluator>)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kEvaluatorRepetitions);

// Building the tables, as the first use of an evaluator does.
template <class Eval>
void BM_BuildTables(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        if constexpr (std::is_same_v<Eval, Evaluator>) {
            const Evaluator::Tables tables = Evaluator::BuildTables();
            benchmark::DoNotOptimize(tables.seven.Slots());
            bytes = Evaluator::kTableBytes;
        } else {
            const Eval ev;
            bytes = ev.TableBytes();
            benchmark::DoNotOptimize(bytes);
        }
    }
    state.counters["table_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildTables<Evaluator>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTables<HashEvaluator>)->Unit(benchmark::kMillisecond);

// The key sums of random hands alone, as BM_EvaluateRandom forms them (the
// counts half; the cards half only for the few flushes).
void BM_SumKeysRandom(benchmark::State& state) {
    const auto& hands = RandomHands();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const auto& h : hands) {
            const auto& k = kCardCounts;
            sum += ((k[h[0]] + k[h[1]]) + (k[h[2]] + k[h[3]])) + ((k[h[4]] + k[h[5]]) + k[h[6]]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRandomHands);
}
BENCHMARK(BM_SumKeysRandom)->Unit(benchmark::kMillisecond);

// The table lookups alone, on the keys of the random hands summed beforehand.
template <class Eval>
void BM_LookupRandomKeys(benchmark::State& state) {
    const Eval& ev = Eval::Get();
    using Key = decltype(Eval::KeyOf(Card{0}));
    std::vector<Key> keys;
    keys.reserve(kRandomHands);
    for (const auto& h : RandomHands()) keys.push_back(Eval::KeyOf7(h));
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const Key& k : keys) sum += ev.Evaluate7(k);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRandomHands);
}
BENCHMARK(BM_LookupRandomKeys<Evaluator>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupRandomKeys<HashEvaluator>)->Unit(benchmark::kMillisecond);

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

// Google Benchmark's flags, with the repetitions of all benchmarks interleaved
// in random order unless the command line says otherwise.
std::vector<char*> WithInterleaving(int argc, char** argv) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    const bool given = std::any_of(args.begin(), args.end(), [](const char* a) {
        return std::string(a).starts_with("--benchmark_enable_random_interleaving");
    });
    if (!given) args.insert(args.begin() + 1, interleave);
    args.push_back(nullptr);
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = WithInterleaving(argc, argv);
    int count = static_cast<int>(args.size()) - 1;
    return kibbo::bench::RunAndPrintRatios(
        count, args.data(), [](const kibbo::bench::RatioReporter& r) {
            // Evaluations per second of Evaluator over those of the previous
            // evaluator, medians of the interleaved repetitions; and the
            // evaluations per second of each (CPU time).
            for (const char* order : {"Sequential", "Random"}) {
                const std::string name = std::string("BM_Evaluate") + order;
                const double hands =
                    order[0] == 'S' ? static_cast<double>(kAllHands) : kRandomHands;
                const std::string now_name = name + "<Evaluator>" + kRepeats;
                const std::string before_name = name + "<HashEvaluator>" + kRepeats;
                const double now = r.Median(now_name);
                const double before = r.Median(before_name);
                if (now <= 0 || before <= 0) continue;
                // Times are in the benchmarks' unit, milliseconds.
                std::printf("%s order: %.0f M evaluations/s, previous evaluator %.0f M/s\n",
                            order[0] == 'S' ? "enumeration" : "random", hands / now / 1e3,
                            hands / before / 1e3);
                r.PrintRatio(order[0] == 'S'
                                 ? "evaluation speed in enumeration order, new / previous"
                                 : "evaluation speed in random order, new / previous",
                             before_name, now_name, 0);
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
