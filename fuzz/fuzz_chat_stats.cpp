// Chat slices through ParseActionLines into the player table, at two tables
// with a street and a hand each, and the preflop summaries that
// GetStatString makes of it.
//
// Input: the table to start from, then a sequence of operations. Each hands
// a slice to the parser at the first table or at the second (raw bytes, or
// lines built from the dealer's words and the players' imitations of them),
// now and then up to 33 times over, or adds a burst of up to 64 new players,
// or hands over one long line around the parser's word limit (lowered to
// 1-64 words through its test seam, so that the line stays short), or asks
// for the summary of a name. An input hands at most some 2,500 characters to
// the parser, so that every input is quick. The limits are reached from the start
// tables, built once: mostly an empty table; now and then two players whose
// counters are at or just below 32767 and whose hand totals are at or just
// below 4,294,967,295 (set through a test seam), or a table with room for
// four more players (its record limit lowered to 64 through a test seam).
//
// Checked after every operation (at most 64 of them), against a plain model
// of the parser, the counters and the hands: the table holds exactly the
// players seen acting with exactly the counts of their actions, the hands,
// VPIP and PFR hands that the rules of the two tables' hands give them, the
// table and the number of their last action line (in a table of more than
// 16 players, those whom the operation counted, and everyone at the end of
// the input); no counter is below 0 or above 32767; every summary asked for (of
// one of the players in turn and of the placeholder after each operation, and
// of the names the input gives) has the five-line format with the record's
// counts, an unknown name gives the empty text, and only an empty name gives
// an error.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "ChatModel.h"
#include "FuzzSupport.h"
#include "stats/Players.h"
#include "stats/TableHand.h"
#include "text/Error.h"
#include "watcher/ActionParser.h"
#include "watcher/PlayersSink.h"

namespace kibbo::fuzz {
namespace {

// Characters handed to the parser per input, and operations per input (each
// followed by the checks of the whole table), so that one input stays fast.
constexpr std::size_t kWorkLimit = 1 << 11;
constexpr int kOperationLimit = 64;

// A table to start from, and the model's view of it.
struct StartTable {
    Players players;
    ChatModel::Table table;
    ChatModel::HandTable hands;
    std::uint64_t sequence = 0;  // the actions recorded
    std::size_t maxPlayers = ChatModel::kMaxPlayers;

    // A player with these counts, recorded at no table; hands as given.
    void Add(const std::u16string& name, const Counts& counts, std::uint32_t handCount = 0,
             std::uint32_t vpip = 0, std::uint32_t pfr = 0) {
        static const std::u16string kStreets[] = {u"preflop", u"flop", u"turn", u"river"};
        static const std::u16string kActions[] = {u"folds", u"checks", u"calls", u"raises",
                                                  u"bets"};
        const int number = players.RecordAction(name, u"posts", u"preflop");
        ++sequence;
        for (std::size_t c = 0; c < counts.size(); ++c) {
            for (int i = 0; i < counts[c]; ++i) {
                players.RecordAction(name, kActions[c % 5], kStreets[c / 5]);
                ++sequence;
            }
        }
        players.SetHandsForTesting(number, handCount, vpip, pfr);
        table.emplace(name, counts);
        hands.emplace(name, HandTotals{handCount, vpip, pfr, 0, sequence});
    }
};

// Ann and Bob, each counter c at 32767 - c % 4 (so some are at the limit,
// some a few counts below), and their hand totals at or just below theirs.
const StartTable& NearCounterLimit() {
    static const StartTable start = [] {
        StartTable t;
        Counts counts;
        for (std::size_t c = 0; c < counts.size(); ++c) {
            counts[c] = ChatModel::kMaxCount - static_cast<int>(c % 4);
        }
        constexpr std::uint32_t kMax = ChatModel::kMaxHands;
        t.Add(u"Ann", counts, kMax - 1, kMax - 2, kMax);
        t.Add(u"Bob", counts, kMax, kMax - 1, kMax - 3);
        return t;
    }();
    return start;
}

// Room for four more players: "F0", "F1", ... without counts fill the rest
// of a table whose record limit is lowered to 64 through its test seam, so
// that the start is quick to copy. (The full table of 32,767 records is the
// unit tests'.)
const StartTable& NearlyFull() {
    static const StartTable start = [] {
        constexpr int kRecords = 64;
        StartTable t;
        t.players = Players::WithRecordLimitForTesting(kRecords);
        t.maxPlayers = kRecords - 1;
        for (std::size_t i = 0; i + 4 < t.maxPlayers; ++i) {
            t.Add(u"F" + Widen(std::to_string(i)), Counts{});
        }
        return t;
    }();
    return start;
}

// The dealer's first word (a fifth of the picks), and the players'
// imitations of it.
constexpr std::u16string_view kFirstWords[] = {
    u"Dealer:",     u"Ann:",    u"",         u"**",      u"Dealer:  ",        u" Dealer:",
    u"dealer:",     u"Dealer",  u"Dealer:.", u"Dealer:", u"Mallory: Dealer:", u"DealerBot:",
    u"Dealer:Bob:", u"Dealer:", u"\tDealer:"};
constexpr std::u16string_view kNames[] = {u"Ann",  u"Bob",  u"ann",       u"J.R",  u"Dee Lee",
                                          u"Cy",   u"",     u"Ann\u00e9", u"Bob.", u"Mr.Pink",
                                          u".Bob", u"A.B.", u"Dealer:"};
constexpr std::u16string_view kActions[] = {u"folds",  u"checks",  u"calls",         u"raises",
                                            u"posts",  u"bets",    u"Folds",         u"raises.",
                                            u"bet",    u"calls 2", u"checks..",      u"folds.x",
                                            u".folds", u"bets 6.", u"raises to 4.50"};
constexpr std::u16string_view kAnnouncements[] = {
    u"** Dealing down cards **", u"** Dealing Flop **", u"** Dealing River **",
    u"** Dealing Turn **",       u"** dealing flop **", u"**  Dealing Turn **"};
constexpr std::u16string_view kLineEnds[] = {u"\r\n", u"\r", u"\n", u"\n\n", u"", u" .\r\n"};

template <std::size_t N>
std::u16string_view Pick(FuzzedDataProvider& in, std::u16string_view const (&words)[N]) {
    return words[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

std::u16string DealerLines(FuzzedDataProvider& in) {
    std::u16string slice;
    const int lines = in.ConsumeIntegralInRange(1, 12);
    for (int i = 0; i < lines && in.remaining_bytes() > 0; ++i) {
        if (in.ConsumeIntegralInRange(0, 4) == 0) {
            slice += Pick(in, kFirstWords);
            slice += u' ';
            slice += Pick(in, kAnnouncements);
        } else {
            slice += Pick(in, kFirstWords);
            slice += u' ';
            slice += Pick(in, kNames);
            slice += u' ';
            slice += Pick(in, kActions);
        }
        slice += Pick(in, kLineEnds);
    }
    return slice;
}

void CheckSummary(const Players& players, const ChatModel& model, std::u16string theName) {
    std::u16string summary;
    const bool empty = theName.empty();
    try {
        summary = GetStatString(players, theName);
    } catch (const Error&) {
        FUZZ_CHECK(empty, "GetStatString failed for a name that is not empty");
        return;
    } catch (const std::exception&) {
        FUZZ_CHECK(false, "GetStatString let a foreign exception escape");
    }
    FUZZ_CHECK(!empty, "GetStatString did not refuse an empty name");
    if (theName.empty()) {
        FUZZ_CHECK(summary == SummaryOf(Counts{}), "the placeholder's summary is not five zeros");
        return;
    }
    const Counts* counts = model.Find(theName);
    if (counts == nullptr) {
        FUZZ_CHECK(summary.empty(), "an unknown player got a summary");
        return;
    }
    FUZZ_CHECK(HasSummaryFormat(summary), "a summary is not five lines of label, count, line feed");
    FUZZ_CHECK(summary == SummaryOf(*counts), "a summary does not show the player's counts");
}

// The summary of the player at place `which` (modulo the table's size) in
// the model's order, and of the placeholder (which an empty name with a null
// character after it finds).
void CheckSummaries(const Players& players, const ChatModel& model, std::size_t which) {
    if (model.Size() > 0) {
        std::size_t place = 0;
        const std::size_t picked = which % model.Size();
        model.ForEachName([&](const std::u16string& name) {
            if (place++ < picked) return true;
            CheckSummary(players, model, name + u'\0');
            return false;
        });
    }
    CheckSummary(players, model, std::u16string(1, u'\0'));
}

}  // namespace
}  // namespace kibbo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kibbo;
    using namespace kibbo::fuzz;
    FuzzedDataProvider in(data, size);
    const std::uint8_t startCode = in.ConsumeIntegral<std::uint8_t>();
    static const StartTable empty;
    const StartTable& start = startCode < 224   ? empty
                              : startCode < 240 ? NearCounterLimit()
                                                : NearlyFull();
    // One table for all inputs, assigned afresh: a copy into the storage it
    // already has.
    static Players players;
    players = start.players;
    ChatModel model(start.table, start.hands, start.sequence);
    model.SetPlayerLimit(start.maxPlayers);
    // The first table, the model's own; the second, a table of the model's.
    std::u16string street;
    TableHand hand;
    PlayersSink sink(players, street, hand, 1);
    std::u16string street2;
    TableHand hand2;
    PlayersSink sink2(players, street2, hand2, 2);
    ModelTable table2;
    table2.number = 2;
    std::size_t work = 0;
    CheckTable(players, model, 256, true);

    for (int ops = 0; ops < kOperationLimit && in.remaining_bytes() > 0 && work < kWorkLimit;
         ++ops) {
        // 0-9 raw slice, 10-22 dealer lines, 23-29 a summary, 30 a burst of new
        // players, 31 a long line; at the second table, 32-34 dealer lines, 35
        // a raw slice.
        const int op = in.ConsumeIntegralInRange(0, 35);
        if (op <= 22 || op >= 32) {
            const bool second = op >= 32;
            const std::u16string slice =
                op <= 9 || op == 35 ? Widen(in.ConsumeRandomLengthString(512)) : DealerLines(in);
            if (slice.empty()) continue;
            // Mostly once; now and then 2 to 33 times, to run counters up.
            const std::uint8_t repeatCode = in.ConsumeIntegral<std::uint8_t>();
            std::size_t repeat = repeatCode < 224 ? 1 : repeatCode - 222u;
            repeat = std::min(repeat, (kWorkLimit - work) / slice.size() + 1);
            if (second) {
                for (std::size_t i = 0; i < repeat; ++i) {
                    ParseActionLines(slice, street2, sink2);
                    model.ParseAtTable(slice, table2);
                }
                FUZZ_CHECK(street2 == table2.street,
                           "the second table's street differs from its announcements");
            } else {
                for (std::size_t i = 0; i < repeat; ++i) ParseActionLines(slice, street, sink);
                model.ParseRepeated(slice, repeat);
            }
            FUZZ_CHECK(street == model.Street(), "the street differs from the announcements");
            FUZZ_CHECK(
                hand.InProgress() == model.HandGoing() && hand2.InProgress() == table2.handGoing,
                "a table's hand is going where the model's is not, or not where it is");
            work += repeat * slice.size();
        } else if (op == 30) {
            const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(1, 64);
            const std::u16string action(Pick(in, kActions));
            for (std::size_t i = 0; i < count; ++i) {
                const std::u16string line = u"Dealer: P" + Widen(std::to_string(i)) + u" " + action;
                ParseActionLines(line, street, sink);
                model.Parse(line);
                work += line.size();
            }
        } else if (op == 31) {
            // One long line under a word limit lowered to 1-64 through the
            // parser's test seam: a head, a piece repeated, a tail, around
            // twice the limit in characters, where one-character words reach
            // the limit. (The limit of 32,767 itself is the unit tests'.)
            const std::u16string head = Widen(in.ConsumeRandomLengthString(32));
            const std::u16string piece = Widen(in.ConsumeRandomLengthString(4));
            const std::u16string tail = Widen(in.ConsumeRandomLengthString(8));
            if (piece.empty()) continue;
            const std::size_t limit = in.ConsumeIntegralInRange<std::size_t>(1, 64);
            const std::size_t target =
                std::max<std::size_t>(2 * limit + in.ConsumeIntegralInRange<std::size_t>(0, 40),
                                      14) -
                14;
            std::u16string line = head;
            while (line.size() + piece.size() <= target) line += piece;
            line += tail;
            ParseActionLinesWithWordLimitForTesting(line, street, sink, limit);
            model.SetWordLimit(limit);
            model.Parse(line);
            model.SetWordLimit(ChatModel::kMaxWords);
            work += line.size();
        } else {
            std::u16string name = Widen(in.ConsumeRandomLengthString(16));
            if (in.ConsumeBool()) name.push_back(u'\0');
            CheckSummary(players, model, name);
        }
        // Everyone in a small table; in a larger one, whom the operation
        // counted, and everyone once the input is done.
        CheckTable(players, model, 16, true);
        // The summary of one of the players in turn, and of the placeholder.
        CheckSummaries(players, model, ops);
    }
    CheckTable(players, model, 256, true);
    return 0;
}
