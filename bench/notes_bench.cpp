// What filling notes windows costs a tick, with 8 notes windows open and 1 in
// 10 summaries changing from one tick to the next. Quietly: the messages that
// Kibbo sends to the notes windows and their boxes (text and selection
// messages; a title read is none), which follow the changed summaries alone,
// since an unchanged one costs its window's title read and no message (the
// default). Typed (--typed-notes): the activations and the keys. And each
// way's time a tick.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "support/KibboHarness.h"

namespace {

using kibbo::WindowHandle;

constexpr int kWindows = 8;

std::u16string Name(int i) {
    return u"Player" + std::u16string(1, static_cast<char16_t>(u'0' + i));
}

struct NotesTable {
    explicit NotesTable(bool quiet) {
        h.desk.arguments = {quiet ? u"--quiet-notes" : u"--typed-notes"};
        h.Start();
        const std::u16string own(2000, u'n');
        for (int i = 0; i < kWindows; ++i) {
            h.players.RecordAction(Name(i), u"calls", u"preflop");
            windows.push_back(h.desk.AddTopLevel(u"Notes for " + Name(i)));
            boxes.push_back(h.desk.AddEdit(windows.back(), own));
        }
        h.Tick();  // every box gets its first summary
    }
    int Messages() const {
        int n = 0;
        for (int i = 0; i < kWindows; ++i)
            n += h.desk.MessagesTo(windows[i]) + h.desk.MessagesTo(boxes[i]);
        return n;
    }
    kibbo::test::KibboHarness h;
    std::vector<WindowHandle> windows, boxes;
};

// Each iteration: one in ten of the players acts (over the run, one summary
// in ten changes a tick), then one tick.
void Ticks(benchmark::State& state, bool quiet) {
    NotesTable t(quiet);
    const int before = t.Messages();
    const int replacementsBefore = t.h.desk.replacements;
    const std::size_t activationsBefore = t.h.desk.activations.size();
    std::size_t keys = 0;
    long long ticks = 0, changed = 0;
    for (auto _ : state) {
        for (int i = 0; i < kWindows; ++i) {
            if ((ticks * kWindows + i) % 10 == 0) {
                t.h.players.RecordAction(Name(i), u"folds", u"preflop");
                ++changed;
            }
        }
        t.h.desk.calls.clear();
        t.h.desk.keystrokes.clear();
        t.h.Tick();
        keys += t.h.desk.keystrokes.size();
        ++ticks;
    }
    const double activations = static_cast<double>(t.h.desk.activations.size() - activationsBefore);
    state.counters["activations_per_tick"] = activations / static_cast<double>(ticks);
    state.counters["keys_per_tick"] = static_cast<double>(keys) / static_cast<double>(ticks);
    const double messages = static_cast<double>(t.Messages() - before);
    state.counters["messages_per_tick"] = messages / static_cast<double>(ticks);
    state.counters["changed_per_tick"] = static_cast<double>(changed) / static_cast<double>(ticks);
    if (quiet) {
        const int writes = t.h.desk.replacements - replacementsBefore;
        if (writes != changed) state.SkipWithError("not every changed summary was written once");
        state.counters["messages_per_changed"] = messages / static_cast<double>(changed);
    }
}

void BM_NotesQuiet(benchmark::State& state) { Ticks(state, true); }
void BM_NotesTyped(benchmark::State& state) { Ticks(state, false); }
BENCHMARK(BM_NotesQuiet)->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_NotesTyped)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace

int main(int argc, char** argv) {
    return kibbo::bench::RunAndPrintRatios(argc, argv, [](const kibbo::bench::RatioReporter& r) {
        r.PrintRatio("a quiet tick/a typed tick, 8 notes windows, 1 in 10 summaries changing",
                     "BM_NotesQuiet/iterations:1000", "BM_NotesTyped/iterations:1000", 0);
    });
}
