// The capture's work on one tick: the chat read whole (as the window hands
// it over, through frmKibbo::fWindowText), the slice taken, and the slice
// parsed. Compared:
// - a 20-million-character chat that grew by one line, sliced with the
//   remembered front and end, against the same by length alone: what the
//   remembered text costs a chat that only grows;
// - a chat of 500 lines that dropped 5 lines at its front and gained 5,
//   against one that only gained them: what finding the place by content
//   costs a chat that the client trims.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "support/KibboHarness.h"
#include "watcher/ActionParser.h"
#include "watcher/ChatSlice.h"

namespace {

using kibbo::WindowHandle;

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Dealer lines of a six-handed table, and now and then a player's chat.
std::vector<std::u16string> ChatLines(std::size_t count) {
    const char* names[] = {"Ann_Marie", "PokerFan77", "BobTheFish",
                           "cyrus_k",   "DeeLee99",   "MrsMay"};
    const char* actions[] = {"folds", "checks", "calls 0.50", "raises to 1.50", "bets 2.25"};
    std::mt19937 rng(11);
    std::vector<std::u16string> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = names[rng() % 6];
        std::string line;
        switch (rng() % 12) {
            case 0:
                line = "Dealer: ** Dealing down cards **";
                break;
            case 1:
                line = name + ": nh";
                break;
            default:
                line = "Dealer: " + name + " " + actions[rng() % 5];
                break;
        }
        lines.push_back(Widen(line + "\r\n"));
    }
    return lines;
}

std::u16string Join(const std::vector<std::u16string>& lines, std::size_t from, std::size_t to) {
    std::u16string text;
    for (std::size_t i = from; i < to; ++i) text += lines[i];
    return text;
}

class CountingSink : public kibbo::ActionSink {
public:
    void RecordAction(std::u16string_view, std::u16string_view) override { ++calls; }
    void HandStarted() override { ++calls; }
    std::size_t calls = 0;
};

// A chat as Kibbo saw it last, and as it is now, in a window of the desktop.
struct Look {
    Look(const std::u16string& seen, std::u16string now) {
        chat = h.desk.AddChild(h.desk.AddTopLevel(u"Table"), std::move(now));
        lastLen = static_cast<std::int32_t>(seen.size());
        remembered.Remember(seen);
    }
    kibbo::test::KibboHarness h;
    WindowHandle chat = 0;
    std::int32_t lastLen = 0;
    kibbo::SeenChat remembered;
};

// One tick's capture of look.chat; byContent picks the rule.
void Tick(benchmark::State& state, Look& look, bool byContent) {
    std::size_t sliced = 0;
    CountingSink sink;
    for (auto _ : state) {
        look.h.desk.calls.clear();
        const std::optional<std::u16string> text = look.h.form.fWindowText(look.chat);
        if (!text || text->find(u"Dealer:") == std::u16string::npos) {
            state.SkipWithError("the chat was not read");
            return;
        }
        std::int32_t lLastLen = look.lastLen;
        std::optional<std::u16string> slice;
        if (byContent) {
            kibbo::SeenChat seen = look.remembered;
            slice = kibbo::TakeNewText(*text, lLastLen, seen);
        } else {
            slice = kibbo::TakeNewTextByLength(*text, lLastLen);
        }
        if (!slice) {
            state.SkipWithError("nothing new was taken");
            return;
        }
        std::u16string street = u"preflop";
        kibbo::ParseActionLines(*slice, street, sink);
        sliced = slice->size();
        benchmark::DoNotOptimize(sink.calls);
    }
    state.counters["slice"] = static_cast<double>(sliced);
}

// 20 million characters and one line more.
Look& GrownBig() {
    static Look look = [] {
        const std::vector<std::u16string> lines = ChatLines(800000);
        std::size_t n = 0;
        std::u16string seen;
        while (seen.size() < 20000000) seen += lines[n++];
        std::printf("big chat: %zu characters, %zu lines\n", seen.size(), n);
        return Look(seen, seen + lines[n]);
    }();
    return look;
}

const std::vector<std::u16string>& Lines505() {
    static const std::vector<std::u16string> lines = ChatLines(505);
    return lines;
}
Look& Trimmed500() {
    static Look look(Join(Lines505(), 0, 500), Join(Lines505(), 5, 505));
    return look;
}
Look& Grown500() {
    static Look look(Join(Lines505(), 0, 500), Join(Lines505(), 0, 505));
    return look;
}

void BM_GrowingChatByContent(benchmark::State& state) { Tick(state, GrownBig(), true); }
void BM_GrowingChatByLength(benchmark::State& state) { Tick(state, GrownBig(), false); }
void BM_TrimmedChat(benchmark::State& state) { Tick(state, Trimmed500(), true); }
void BM_GrowingChat500(benchmark::State& state) { Tick(state, Grown500(), true); }
BENCHMARK(BM_GrowingChatByContent)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_GrowingChatByLength)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_TrimmedChat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrowingChat500)->Unit(benchmark::kMicrosecond);

// Finding the place in a text that does not hold it, on chat lines and on
// one repeated letter: the search stays linear where a plain one is not.
void Locate(benchmark::State& state, const std::u16string& seen, const std::u16string& now) {
    kibbo::SeenChat remembered;
    remembered.Remember(seen);
    for (auto _ : state) {
        auto at = remembered.Locate(now);
        benchmark::DoNotOptimize(at);
    }
}
const std::u16string& ChatWithoutThePlace() {
    static const std::u16string text = [] {
        const std::vector<std::u16string> lines = ChatLines(40000);
        return Join(lines, 100, 40000);
    }();
    return text;
}
void BM_LocateNowhereInChat(benchmark::State& state) {
    static const std::u16string seen = Join(ChatLines(100), 0, 100);
    Locate(state, seen, ChatWithoutThePlace());
}
void BM_LocateNowhereInOneLetter(benchmark::State& state) {
    static const std::u16string seen = std::u16string(2000, u'a') + u"b",
                                now(ChatWithoutThePlace().size(), u'a');
    Locate(state, seen, now);
}
// The same letter, and another in the middle of the remembered end: every
// place agrees with the end over its first half, where a plain search from
// the end compares half the end at each place.
void BM_LocateNowhereInOneLetterAroundAnother(benchmark::State& state) {
    static const std::u16string seen = std::u16string(2000, u'a') + u"b" +
                                       std::u16string(kibbo::kSeenKept / 2, u'a'),
                                now(ChatWithoutThePlace().size(), u'a');
    Locate(state, seen, now);
}
BENCHMARK(BM_LocateNowhereInChat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocateNowhereInOneLetter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocateNowhereInOneLetterAroundAnother)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return kibbo::bench::RunAndPrintRatios(argc, argv, [](const kibbo::bench::RatioReporter& r) {
        r.PrintRatio("capture of a 20M-character chat that grew a line, by content/by length",
                     "BM_GrowingChatByContent/min_time:2.000",
                     "BM_GrowingChatByLength/min_time:2.000", 1.05);
        r.PrintRatio("capture of a 500-line chat that dropped and gained 5 lines/only gained them",
                     "BM_TrimmedChat", "BM_GrowingChat500", 2);
        r.PrintRatio("finding no place in one repeated letter/in chat lines of the same length",
                     "BM_LocateNowhereInOneLetter", "BM_LocateNowhereInChat", 0);
        // 2.9 to 3.0 measured, 2.1 to 2.3 with the matcher alone; a plain
        // search from the end, memcmp or rfind at each place, stands at 25 to 330.
        r.PrintRatio("finding no place in one letter, another in the end's middle/in chat lines",
                     "BM_LocateNowhereInOneLetterAroundAnother", "BM_LocateNowhereInChat", 6);
    });
}
