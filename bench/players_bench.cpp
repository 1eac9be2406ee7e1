// Counting speed: one RecordAction call on a table of 30,000 players against
// the same calls on a table of 10 players. The calls rotate over every player
// of the table with the streets and actions of real hands; a second pair of
// runs shuffles the order of every round, which defeats the caches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "stats/Players.h"

namespace {

struct Call {
    std::u16string_view name, action, street;
};

// A table of players and a long run of calls for it. The names of the calls
// are copied, in call order, into one text, as the parser takes them from
// the chat slice.
struct Workload {
    kibbo::Players players;
    std::u16string text;
    std::vector<Call> calls;
};

// Chat names: letters, digits and underscores, 7 to 14 characters.
std::u16string PlayerName(std::mt19937& rng, std::size_t i) {
    static const char* stems[] = {"Ann_Marie", "PokerFan", "BobTheFish", "cyrus_k",   "DeeLee",
                                  "xXfishXx",  "MrsMay",   "JackOfAll",  "river_rat", "Gunnar"};
    const std::string name = stems[rng() % 10] + std::to_string(i);
    return std::u16string(name.begin(), name.end());
}

enum class Order { Rotating, Shuffled };

Workload& Table(std::size_t playerCount, Order order) {
    static std::map<std::pair<std::size_t, Order>, std::unique_ptr<Workload>> cache;
    auto& slot = cache[{playerCount, order}];
    if (slot) return *slot;
    slot = std::make_unique<Workload>();
    Workload& w = *slot;
    std::mt19937 rng(5);
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < playerCount; ++i) names.push_back(PlayerName(rng, i));
    for (const auto& n : names) w.players.RecordAction(n, u"posts", u"preflop");

    static const std::u16string_view streets[] = {u"preflop", u"preflop", u"flop", u"turn",
                                                  u"river"};
    static const std::u16string_view actions[] = {u"folds",  u"folds", u"checks", u"calls",
                                                  u"raises", u"bets",  u"posts"};
    constexpr std::size_t kCalls = 1 << 16;
    std::vector<std::size_t> who;
    std::vector<std::size_t> round(playerCount);
    for (std::size_t i = 0; i < playerCount; ++i) round[i] = i;
    while (who.size() < kCalls) {
        if (order == Order::Shuffled) std::shuffle(round.begin(), round.end(), rng);
        for (std::size_t i : round) who.push_back(i);
    }
    who.resize(kCalls);
    std::vector<std::size_t> offsets;
    for (std::size_t i : who) {
        offsets.push_back(w.text.size());
        w.text += names[i];
    }
    for (std::size_t k = 0; k < kCalls; ++k) {
        const std::u16string_view name(w.text.data() + offsets[k], names[who[k]].size());
        w.calls.push_back({name, actions[rng() % 7], streets[rng() % 5]});
    }
    return w;
}

void BM_RecordAction(benchmark::State& state) {
    Workload& w = Table(static_cast<std::size_t>(state.range(0)), Order(state.range(1)));
    std::size_t i = 0;
    for (auto _ : state) {
        const Call& c = w.calls[i];
        w.players.RecordAction(c.name, c.action, c.street);
        i = (i + 1) & (w.calls.size() - 1);
    }
    if (w.players.UpperBound() != state.range(0)) state.SkipWithError("table changed size");
}
// Args: players in the table, then 0 for calls rotating over the players in
// table order, 1 for every round of the rotation in a new random order.
BENCHMARK(BM_RecordAction)->Args({10, 0})->Args({30000, 0})->Args({10, 1})->Args({30000, 1});

}  // namespace

int main(int argc, char** argv) {
    return kibbo::bench::RunAndPrintRatios(argc, argv, [](const kibbo::bench::RatioReporter& r) {
        r.PrintRatio("RecordAction 30000/10 players", "BM_RecordAction/30000/0",
                     "BM_RecordAction/10/0", 2);
        r.PrintRatio("RecordAction 30000/10 players, shuffled rounds", "BM_RecordAction/30000/1",
                     "BM_RecordAction/10/1", 0);
    });
}
