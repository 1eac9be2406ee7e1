// Parsing speed: ParseActionLines over a generated chat log of about 250,000
// dealer and chat lines, against a scan of the same buffer that only counts
// its line ends; once into a sink that only counts its calls, and once
// counted as a table counts it: every action into a player table and every
// player's hands by the table's hand.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "stats/Players.h"
#include "stats/TableHand.h"
#include "watcher/ActionParser.h"
#include "watcher/PlayersSink.h"

namespace {

using kibbo::ActionSink;

// Turns each byte into one 16-bit unit with no decoding, which is right only because the generated
// text is plain ASCII.
std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// A table of six to nine players playing hand after hand, as the chat window
// shows it: announcements, blinds, actions on every street, chat (some of it
// in the dealer's words) and results. Two names hold full stops.
std::u16string MakeChatLog(std::size_t lineTarget) {
    const std::vector<std::string> names = {"Ann_Marie", "PokerFan77", "BobTheFish", "cyrus_k",
                                            "DeeLee99",  "xXfishXx",   "MrsMay",     "JackOfAll",
                                            "J.R",       "Gunnar85",   "SallySays",  "Mr.Pink"};
    const char* chat[] = {"nh",
                          "ty",
                          "lol",
                          "gl all",
                          "what a river",
                          "brb",
                          "Dealer: PokerFan77 raises to 40",
                          "** Dealing River ** [ 2c ]"};
    std::mt19937 rng(42);
    std::string log;
    std::size_t lines = 0;
    auto line = [&](const std::string& text) {
        log += text;
        log += "\r\n";
        ++lines;
    };
    for (int hand = 1; lines < lineTarget; ++hand) {
        const std::size_t seats = 6 + rng() % 4;
        std::vector<std::string> in;
        for (std::size_t s = 0; s < seats; ++s) in.push_back(names[(hand + s * 5) % names.size()]);
        line("Dealer: Game #" + std::to_string(40000000 + hand) +
             ": Texas Hold'em No Limit ($0.25/$0.50) - Table Mira");
        line("Dealer: " + in[0] + " posts small blind 0.25");
        line("Dealer: " + in[1] + " posts big blind 0.50");
        line("Dealer: ** Dealing down cards **");
        const char* streets[] = {"** Dealing Flop ** [ 7c, Kd, 2s ]", "** Dealing Turn ** [ 9h ]",
                                 "** Dealing River ** [ Qs ]"};
        for (int street = 0; street < 4 && in.size() > 1; ++street) {
            if (street > 0) line(std::string("Dealer: ") + streets[street - 1]);
            std::vector<std::string> stay;
            for (const std::string& p : in) {
                switch (rng() % 6) {
                    case 0:
                    case 1:
                        line("Dealer: " + p + " folds");
                        continue;
                    case 2:
                        line("Dealer: " + p + (street == 0 ? " calls 0.50" : " checks"));
                        break;
                    case 3:
                        line("Dealer: " + p + " calls 1.50");
                        break;
                    case 4:
                        line("Dealer: " + p + (street == 0 ? " raises to 1.50" : " bets 2.25"));
                        break;
                    default:
                        line(p + ": " + chat[rng() % std::size(chat)]);
                        line("Dealer: " + p + " raises to 4.50");
                        break;
                }
                stay.push_back(p);
            }
            in.swap(stay);
        }
        if (!in.empty()) line("Dealer: " + in[0] + " wins $12.75 from the main pot");
    }
    return Widen(log);
}

const std::u16string& ChatLog() {
    // Built once, on the first call. Both benchmarks call this before their timed loops, so
    // generation is not measured and they read the same buffer.
    static const std::u16string log = [] {
        std::u16string text = MakeChatLog(250000);
        std::printf("chat log: %zu characters (%.1f MB as 16-bit text)\n", text.size(),
                    static_cast<double>(text.size()) * 2 / 1e6);
        return text;
    }();
    return log;
}

class CountingSink : public ActionSink {
public:
    void RecordAction(std::u16string_view sName, std::u16string_view sAction) override {
        ++calls;
        chars += sName.size() + sAction.size();
    }
    void HandStarted() override { ++hands; }
    std::size_t calls = 0, chars = 0, hands = 0;
};

void BM_ParseActionLines(benchmark::State& state) {
    const std::u16string& log = ChatLog();
    std::size_t calls = 0;
    for (auto _ : state) {
        // A new street and sink for each pass make every iteration start from the same state, and
        // leave calls holding the count of one pass, not a running total.
        std::u16string street;
        CountingSink sink;
        kibbo::ParseActionLines(log, street, sink);
        benchmark::DoNotOptimize(sink.chars);
        calls = sink.calls;
    }
    state.counters["actions"] = static_cast<double>(calls);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size() * 2));
}
BENCHMARK(BM_ParseActionLines)->Unit(benchmark::kMillisecond);

// The whole count of a table: a player table and a hand of its own each
// iteration, as a table that starts on the log.
void BM_ParseActionLinesCountingHands(benchmark::State& state) {
    const std::u16string& log = ChatLog();
    std::uint64_t actions = 0, hands = 0;
    for (auto _ : state) {
        std::u16string street;
        kibbo::Players players;
        kibbo::TableHand hand;
        kibbo::PlayersSink sink(players, street, hand, 1);
        kibbo::ParseActionLines(log, street, sink);
        hands = 0;
        for (int n = 1; n <= players.UpperBound(); ++n) hands += players.Record(n).Hands;
        benchmark::DoNotOptimize(hands);
        actions = players.LastAction();
    }
    state.counters["actions"] = static_cast<double>(actions);
    state.counters["player hands"] = static_cast<double>(hands);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size() * 2));
}
BENCHMARK(BM_ParseActionLinesCountingHands)->Unit(benchmark::kMillisecond);

void BM_LineCountScan(benchmark::State& state) {
    const std::u16string& log = ChatLog();
    std::size_t ends = 0;
    for (auto _ : state) {
        ends = 0;
        // The non-short-circuit | avoids a branch per character. Each "\r\n" adds 2, so 250,000
        // lines give 500,000.
        for (char16_t c : log) ends += (c == u'\r') | (c == u'\n');
        benchmark::DoNotOptimize(ends);
    }
    state.counters["line ends"] = static_cast<double>(ends);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size() * 2));
}
BENCHMARK(BM_LineCountScan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kibbo::bench::RunAndPrintRatios(argc, argv, [](const kibbo::bench::RatioReporter& r) {
        r.PrintRatio("ParseActionLines/line-count scan", "BM_ParseActionLines", "BM_LineCountScan",
                     10);
        r.PrintRatio("ParseActionLines counting hands/line-count scan",
                     "BM_ParseActionLinesCountingHands", "BM_LineCountScan", 3);
    });
}
