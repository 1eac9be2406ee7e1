// Splitting speed: a full split of 32767 pieces against the fallback that a
// 32768th piece triggers (append 32767, remove them all, store the text), and
// the growth of the time with the length of the text.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "RatioReporter.h"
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

}  // namespace

int main(int argc, char** argv) {
    // Keep freed memory in the process: otherwise every call of the 4 MB cases
    // has the kernel map and zero fresh pages for its copies, and the ratios
    // measure that rather than the splitter.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return kibbo::bench::RunAndPrintRatios(argc, argv, [](const kibbo::bench::RatioReporter& r) {
        r.PrintRatio("fallback(32768)/normal(32767)", "BM_SplitFallback32768",
                     "BM_SplitNormal32767", 10);
        // Linear time: four times the text, about four times the time.
        for (const char* family :
             {"BM_SplitCharsLinear", "BM_SplitStringNoMatchLinear", "BM_SplitStringLeadsLinear"}) {
            const std::string f(family);
            r.PrintRatio((f + " 4MB/1MB").c_str(), f + "/4194304", f + "/1048576", 6);
        }
    });
}
