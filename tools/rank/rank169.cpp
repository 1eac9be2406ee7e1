// rank169: ranks the 169 starting hands by all-in equity and writes the
// ranking (one hand per line, CR LF) and, optionally, its chart as SVG.
//
//   rank169 [--out 169.txt] [--svg chart.svg] [--equities]
//           [--opponents N] [--samples S] [--seed X] [--tolerance E] [--fixed]
//           [--independent] [--threads T] [--all-boards]
//
// Against one opponent the equities are exact: every board and every
// opponent hand, boards taken once per suit pattern and weighted (or all
// 2,598,960 of them with --all-boards). Against 2 to 9 opponents they are
// Monte Carlo estimates from seed X, every deal shared by all 169 hands.
// Dealing stops once every two neighbours in the order are settled: their
// equities differ by at least 3 standard errors of the difference, or by
// less than the tie tolerance E (default 1e-4); or at S deals per hand
// (default 200000). --fixed deals exactly S; --independent deals every hand
// its own cards (slower to settle; for comparison).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "Equity.h"
#include "Ranking.h"

using namespace kibbo::rank;

namespace {

[[noreturn]] void Usage(const std::string& problem) {
    std::cerr << "rank169: " << problem << "\n"
              << "usage: rank169 [--out FILE] [--svg FILE] [--equities] [--opponents 1-9]\n"
                 "               [--samples N] [--seed N] [--tolerance E] [--fixed]\n"
                 "               [--independent] [--threads N] [--all-boards]\n";
    std::exit(2);
}

bool WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
    out.close();
    if (!out) std::cerr << "rank169: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string outPath, svgPath;
    bool printEquities = false, allBoards = false, fixed = false, independent = false;
    int opponents = 1;
    std::int64_t samples = 200000;
    double tolerance = 1e-4;
    std::uint64_t seed = 169;
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(arg + " needs a value");
            return argv[++i];
        };
        auto number = [&](long long lo, long long hi) {
            std::string v = value();
            char* end = nullptr;
            long long n = std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || n < lo || n > hi) Usage("bad value for " + arg);
            return n;
        };
        if (arg == "--out")
            outPath = value();
        else if (arg == "--svg")
            svgPath = value();
        else if (arg == "--equities")
            printEquities = true;
        else if (arg == "--all-boards")
            allBoards = true;
        else if (arg == "--fixed")
            fixed = true;
        else if (arg == "--independent")
            independent = true;
        else if (arg == "--tolerance") {
            std::string v = value();
            char* end = nullptr;
            tolerance = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !(tolerance >= 0 && tolerance <= 1e-4))
                Usage("bad value for " + arg + " (0 to 1e-4)");
        } else if (arg == "--opponents")
            opponents = static_cast<int>(number(1, 9));
        else if (arg == "--samples")
            samples = number(1, 10000000000);
        else if (arg == "--seed")
            seed = static_cast<std::uint64_t>(number(0, INT64_MAX));
        else if (arg == "--threads")
            threads = static_cast<int>(number(1, 256));
        else
            Usage("unknown argument " + arg);
    }

    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    std::vector<HandClass> ranking;
    std::array<double, kClasses> equity{}, error{};
    std::vector<double> neighbourError;
    std::string title;
    if (opponents == 1) {
        auto boards = allBoards ? AllBoards() : CanonicalBoards();
        ExactEquity exact = ComputeExact(boards, threads);
        for (int c = 0; c < kClasses; ++c) equity[c] = exact.Equity(c);
        ranking = RankClasses([&](int a, int b) { return exact.Stronger(a, b); });
        title = "Starting hands by all-in equity against one random hand (exact)";
        std::fprintf(stderr, "exact equities: %zu boards on %d threads", boards.size(), threads);
    } else {
        MonteCarloOptions options;
        options.opponents = opponents;
        options.samples = samples;
        options.seed = seed;
        options.threads = threads;
        options.adaptive = !fixed;
        options.shared = !independent;
        options.tieTolerance = tolerance;
        const MonteCarloEquity mc = ComputeMonteCarlo(options);
        equity = mc.equity;
        error = mc.standardError;
        neighbourError = mc.neighbourError;
        for (int c : mc.order) ranking.push_back(HandClass::FromIndex(c));
        std::vector<double> sorted = mc.neighbourError;
        std::sort(sorted.begin(), sorted.end());
        title = "Starting hands by all-in equity against " + std::to_string(opponents) +
                " random hands (Monte Carlo, seed " + std::to_string(seed) + ")";
        std::fprintf(stderr,
                     "Monte Carlo equities: %d opponents, %lld deals per hand (cap %lld), seed "
                     "%llu, %s deals, tie tolerance %g, %d threads\n"
                     "unsettled neighbour pairs: %d of %d; standard error of neighbour "
                     "differences: median %.2e, largest %.2e",
                     opponents, static_cast<long long>(mc.samples), static_cast<long long>(samples),
                     static_cast<unsigned long long>(seed), independent ? "independent" : "shared",
                     tolerance, threads, mc.unsettled, kClasses - 1, sorted[sorted.size() / 2],
                     sorted.back());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::fprintf(stderr, "\ntime: %.2f s wall, %.2f s CPU\n", seconds, cpuSeconds);

    if (printEquities) {
        for (std::size_t p = 0; p < ranking.size(); ++p) {
            const int c = ranking[p].Index();
            std::printf("%3zu %-3s %.7f", p + 1, ranking[p].Name().c_str(), equity[c]);
            if (opponents > 1) {
                std::printf(" +- %.7f", error[c]);
                // The difference to the next hand and its standard error.
                if (p + 1 < ranking.size()) {
                    const double d = equity[c] - equity[ranking[p + 1].Index()];
                    const double e = neighbourError[p];
                    std::printf("  next %+.7f +- %.7f%s", d, e,
                                d >= 3 * e || d < tolerance ? "" : "  unsettled");
                }
            }
            std::printf("\n");
        }
    }
    const std::string text = RankingText(ranking);
    if (!outPath.empty()) {
        if (!WriteFile(outPath, text)) return 1;
    } else if (!printEquities) {
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    if (!svgPath.empty() && !WriteFile(svgPath, ChartSvg(ranking, title))) return 1;
    return 0;
}
