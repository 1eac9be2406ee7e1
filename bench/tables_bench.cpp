// The capture's work on one tick with several tables watched: every table's
// chat read whole and sliced, and its new line parsed into the one player
// table. Eight tables of 1 MB of chat each, against one table of 1 MB taken
// eight times: watching more tables costs no more than their reads.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "RatioReporter.h"
#include "support/KibboHarness.h"

namespace {

using kibbo::Point;
using kibbo::WindowHandle;

constexpr std::size_t kChatChars = 1 << 20;  // characters of each chat

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

Point ChatPoint(std::size_t i) { return {100 + 100 * static_cast<std::int32_t>(i), 600}; }

// A chat of about 1 MB of six-handed play; table i's players are its own.
std::u16string Chat(std::size_t table) {
    const std::string actions[] = {"folds", "checks", "calls 0.50", "raises to 1.50", "bets 2.25"};
    std::u16string text;
    for (std::size_t line = 0; text.size() < kChatChars; ++line) {
        if (line % 12 == 0) {
            text += u"Dealer: ** Dealing down cards **\r\n";
            continue;
        }
        text += Widen("Dealer: Player" + std::to_string(table) + "_" + std::to_string(line % 6) +
                      " " + actions[line % 5] + "\r\n");
    }
    return text;
}

// Kibbo watching `count` tables, each found where the pointer rested on it.
struct Tables {
    explicit Tables(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const WindowHandle table = h.desk.AddTopLevel(u"Table");
            chats.push_back(h.desk.AddChild(table, Chat(i)));
            h.desk.PlaceAt(ChatPoint(i), chats.back());
        }
        h.Start();
        h.desk.pointer = ChatPoint(0);
        h.Tick();
        for (std::size_t i = 1; i < count; ++i) {
            h.form.mnuWatchAnother_Click();
            h.desk.pointer = ChatPoint(i);
            h.Tick();
        }
    }
    kibbo::test::KibboHarness h;
    std::vector<WindowHandle> chats;
};

// Each iteration: every chat gains a line, then one tick.
void Ticks(benchmark::State& state, std::size_t count) {
    Tables t(count);
    if (t.h.form.Tables().Count() != count) {
        state.SkipWithError("setup failed: not every table is watched");
        return;
    }
    const std::u16string line =
        u"Dealer: ** Dealing down cards **\r\nDealer: Player0_1 calls 0.50\r\n";
    for (auto _ : state) {
        for (WindowHandle chat : t.chats) t.h.desk.Window(chat).text += line;
        t.h.desk.calls.clear();
        t.h.Tick();
    }
    const int n = t.h.players.Find(u"Player0_1");
    if (n < 0 || t.h.players.Record(n).PreflopCalls == 0)
        state.SkipWithError("the new lines were not counted");
}

void BM_EightTables(benchmark::State& state) { Ticks(state, 8); }
void BM_OneTable(benchmark::State& state) { Ticks(state, 1); }
// As many ticks each, so that every chat grows by as much during the run;
// the median of five runs, since the first run after a setup pays for the
// allocator's fresh pages (seen: 125 ms a tick of eight tables, then 9 ms).
BENCHMARK(BM_EightTables)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(5);
BENCHMARK(BM_OneTable)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return kibbo::bench::RunAndPrintRatios(argc, argv, [](const kibbo::bench::RatioReporter& r) {
        r.PrintRatio("a tick with 8 tables of 1 MB/8 x a tick with one table of 1 MB",
                     "BM_EightTables/iterations:100/repeats:5",
                     "BM_OneTable/iterations:100/repeats:5", 1.2, 8);
    });
}
