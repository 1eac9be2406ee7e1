// Splitting speed: a full split of 32767 pieces against the fallback that a
// 32768th piece triggers (append 32767, remove them all, store the text), and
// the growth of the time with the length of the text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "text/SplitString.h"
#include "text/TokenList.h"

namespace {

using kibbo::SplitString;
using kibbo::TokenList;

std::u16string Pieces(int count, const std::u16string& piece, const std::u16string& sep) {
    std::u16string text;
    text.reserve(static_cast<std::size_t>(count) * (piece.size() + sep.size()));
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += sep;
        text += piece;
    }
    return text;
}

void RunSplit(benchmark::State& state, const std::u16string& text, const std::u16string& delims,
              std::int16_t options, std::size_t expectItems) {
    for (auto _ : state) {
        TokenList list;
        SplitString(list, text, delims, options);
        if (list.Count() != expectItems) {
            state.SkipWithError("unexpected item count");
            break;
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size() * sizeof(char16_t)));
}

void BM_SplitNormal32767(benchmark::State& state) {
    static const std::u16string text = Pieces(32767, u"a", u",");
    RunSplit(state, text, u",", 1, 32767);
}
BENCHMARK(BM_SplitNormal32767)->Unit(benchmark::kMillisecond);

void BM_SplitFallback32768(benchmark::State& state) {
    static const std::u16string text = Pieces(32768, u"a", u",");
    RunSplit(state, text, u",", 1, 1);
}
BENCHMARK(BM_SplitFallback32768)->Unit(benchmark::kMillisecond);

// Character set, 20000 pieces whose length grows with the text.
void BM_SplitCharsLinear(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0));
    const std::size_t pieceLen = bytes / sizeof(char16_t) / 20000 - 2;
    const std::u16string text = Pieces(20000, std::u16string(pieceLen, u'x'), u"\r\n");
    RunSplit(state, text, u"\r\n", 1, 20000);
}
BENCHMARK(BM_SplitCharsLinear)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// Whole string, a long delimiter that almost matches everywhere and never
// does: a naive search would cost text length times delimiter length.
void BM_SplitStringNoMatchLinear(benchmark::State& state) {
    const std::size_t units = static_cast<std::size_t>(state.range(0)) / sizeof(char16_t);
    const std::u16string text(units, u'a');
    const std::u16string delim = std::u16string(999, u'a') + u"b";
    RunSplit(state, text, delim, 2, 1);
}
BENCHMARK(BM_SplitStringNoMatchLinear)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// Whole string, delimiter kept in front; 20000 pieces whose length grows.
void BM_SplitStringLeadsLinear(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0));
    const std::size_t pieceLen = bytes / sizeof(char16_t) / 20000 - 2;
    const std::u16string text = Pieces(20000, std::u16string(pieceLen, u'x'), u"\r\n");
    RunSplit(state, text, u"\r\n", 18, 20000);
}
BENCHMARK(BM_SplitStringLeadsLinear)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// Passes everything to the console and keeps each benchmark's real time per
// iteration (the best of its repetitions), so that the ratios printed at the
// end come from the same runs.
class CapturingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            const double t = run.real_accumulated_time / static_cast<double>(run.iterations);
            auto [it, fresh] = seconds.emplace(name, t);
            if (!fresh && t < it->second) it->second = t;  // best of the repetitions
        }
    }
    std::map<std::string, double> seconds;
};

void PrintRatio(const CapturingReporter& r, const char* label, const std::string& num,
                const std::string& den, double bound) {
    auto a = r.seconds.find(num);
    auto b = r.seconds.find(den);
    if (a == r.seconds.end() || b == r.seconds.end() || b->second <= 0) return;
    std::printf("ratio %s = %.2f (bound %g)\n", label, a->second / b->second, bound);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CapturingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    PrintRatio(reporter, "fallback(32768)/normal(32767)", "BM_SplitFallback32768",
               "BM_SplitNormal32767", 10);
    // Linear time: four times the text, about four times the time.
    for (const char* family :
         {"BM_SplitCharsLinear", "BM_SplitStringNoMatchLinear", "BM_SplitStringLeadsLinear"}) {
        const std::string f(family);
        PrintRatio(reporter, (f + " 4MB/1MB").c_str(), f + "/4194304", f + "/1048576", 6);
    }
    return 0;
}
