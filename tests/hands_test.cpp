// The hands each player took part in, and their VPIP and PFR hands: a hand
// begins at a table with its dealer's "** Dealing down cards **", a player
// takes part from their first action line in it, and each table follows its
// own hand while all of them count into one player table.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "stats/Players.h"
#include "stats/TableHand.h"
#include "text/Utf.h"
#include "watcher/ActionParser.h"
#include "watcher/PlayersSink.h"
#include "watcher/TableWatch.h"

namespace kibbo {
namespace {

constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

// A player's hands, VPIP hands and PFR hands, and all twenty street counters
// added up: lines outside any hand still count there.
struct Totals {
    std::uint32_t hands = 0, vpip = 0, pfr = 0;
    int counted = 0;
    bool operator==(const Totals&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Totals& t) {
    return out << "{hands " << t.hands << ", vpip " << t.vpip << ", pfr " << t.pfr << ", counted "
               << t.counted << "}";
}

int Counted(const PlayerStats& p) {
    int sum = 0;
    for (std::int16_t c :
         {p.PreflopFolds, p.PreflopChecks, p.PreflopCalls, p.PreflopRaises, p.PreflopBets,
          p.FlopFolds,    p.FlopChecks,    p.FlopCalls,    p.FlopRaises,    p.FlopBets,
          p.TurnFolds,    p.TurnChecks,    p.TurnCalls,    p.TurnRaises,    p.TurnBets,
          p.RiverFolds,   p.RiverChecks,   p.RiverCalls,   p.RiverRaises,   p.RiverBets}) {
        sum += c;
    }
    return sum;
}

// Every player of the table but the placeholder, by name.
std::map<std::string, Totals> TotalsOf(const Players& players) {
    std::map<std::string, Totals> out;
    for (int n = 1; n <= players.UpperBound(); ++n) {
        const PlayerStats& p = players.Record(n);
        out[U16ToUtf8(p.Name)] = {p.Hands, p.VpipHands, p.PfrHands, Counted(p)};
    }
    return out;
}

// Three tables as the watch counts them, each with its street and its hand,
// all into one player table.
struct Counting {
    struct Table {
        std::u16string street;
        TableHand hand;
    };
    // The slice's lines dealt at table `number` (1 to 3).
    void Deal(std::uint8_t number, std::u16string_view slice) {
        Table& t = tables.at(number - 1u);
        PlayersSink sink(players, t.street, t.hand, number);
        ParseActionLines(slice, t.street, sink);
    }
    Players players;
    std::array<Table, 3> tables;
};

struct Deal {
    std::uint8_t table;
    std::u16string lines;
};

const std::u16string kDown = u"Dealer: ** Dealing down cards **\r\n";
const std::u16string kFlop = u"Dealer: ** Dealing Flop ** [ 7c, Kd, 2s ]\r\n";
const std::u16string kTurn = u"Dealer: ** Dealing Turn ** [ 9h ]\r\n";
const std::u16string kRiver = u"Dealer: ** Dealing River ** [ Qs ]\r\n";

TEST(Hands, TheRulesOfAHand) {
    struct Case {
        const char* name;
        std::vector<Deal> deals;
        std::map<std::string, Totals> totals;
    };
    const Case cases[] = {
        {"posts and checks take part, only calls, bets and raises are VPIP",
         {{1, kDown + u"Dealer: Ann posts small blind 1\r\nDealer: Bob posts big blind 2\r\n"
                      u"Dealer: Cy calls 2\r\nDealer: Dee raises to 6\r\nDealer: Ed bets 4\r\n"
                      u"Dealer: Fay folds\r\nDealer: Ann folds\r\nDealer: Bob checks\r\n"}},
         {{"Ann", {1, 0, 0, 1}},
          {"Bob", {1, 0, 0, 1}},
          {"Cy", {1, 1, 0, 1}},
          {"Dee", {1, 1, 1, 1}},
          {"Ed", {1, 1, 1, 1}},
          {"Fay", {1, 0, 0, 1}}}},
        {"each at most once a hand",
         {{1, kDown + u"Dealer: Ann calls\r\nDealer: Bob raises\r\nDealer: Ann raises\r\n"
                      u"Dealer: Bob raises\r\nDealer: Ann calls\r\nDealer: Cy calls\r\n"
                      u"Dealer: Cy calls\r\n"}},
         {{"Ann", {1, 1, 1, 3}}, {"Bob", {1, 1, 1, 2}}, {"Cy", {1, 1, 0, 2}}}},
        {"after the flop nothing is VPIP or PFR",
         {{1, kDown + u"Dealer: Ann posts\r\nDealer: Bob checks\r\n" + kFlop +
                  u"Dealer: Ann bets\r\nDealer: Bob raises\r\n" + kTurn + u"Dealer: Cy calls\r\n" +
                  kRiver + u"Dealer: Ann raises\r\n"}},
         {{"Ann", {1, 0, 0, 2}}, {"Bob", {1, 0, 0, 2}}, {"Cy", {1, 0, 0, 1}}}},
        {"closing full stops and names with full stops",
         {{1, kDown + u"Dealer: J.R calls.\r\nDealer: Bob. raises..\r\nDealer: Mr.Pink posts\r\n"}},
         {{"J.R", {1, 1, 0, 1}}, {"Bob.", {1, 1, 1, 1}}, {"Mr.Pink", {1, 0, 0, 0}}}},
        {"a table whose first lines are the middle of a hand",
         {{1, u"Dealer: Ann raises\r\n" + kFlop + u"Dealer: Bob bets\r\nDealer: Ann calls\r\n" +
                  kDown + u"Dealer: Ann posts\r\nDealer: Cy calls\r\n"}},
         {{"Ann", {1, 0, 0, 1}}, {"Bob", {0, 0, 0, 1}}, {"Cy", {1, 1, 0, 1}}}},
        {"the middle of a hand again at another table",
         {{1, kDown + u"Dealer: Ann posts\r\n"},
          {2, u"Dealer: ** Dealing Turn **\r\nDealer: Ann bets\r\n"},
          {2, kDown + u"Dealer: Ann calls\r\n"}},
         {{"Ann", {2, 1, 0, 2}}}},
        {"a hand that never reaches the flop, and the next",
         {{1, kDown + u"Dealer: Ann posts\r\nDealer: Bob posts\r\nDealer: Cy raises to 4.50\r\n"
                      u"Dealer: Ann folds\r\nDealer: Bob folds\r\n"
                      u"Dealer: Cy wins $3 from the main pot\r\n"},
          {1, kDown + u"Dealer: Bob posts\r\nDealer: Ann posts\r\nDealer: Ann calls\r\n"}},
         {{"Ann", {2, 1, 0, 2}}, {"Bob", {2, 0, 0, 1}}, {"Cy", {1, 1, 1, 1}}}},
        {"a hand with no action line after its start",
         {{1, kDown + kDown + u"Dealer: Ann posts\r\n" + kDown + kFlop + kTurn + kRiver + kDown}},
         {{"Ann", {1, 0, 0, 0}}}},
        {"no action line at all", {{1, kDown + kDown}, {2, kDown}}, {}},
        {"two tables dealing at once with the same players",
         {{1, kDown},
          {2, kDown},
          {1, u"Dealer: Ann calls\r\n"},
          {2, u"Dealer: Ann raises\r\n"},
          {1, u"Dealer: Bob posts\r\n"},
          {2, u"Dealer: Bob posts\r\nDealer: Bob calls\r\n"},
          {1, kFlop + u"Dealer: Ann bets\r\nDealer: Bob raises\r\n"},
          {2, u"Dealer: Ann calls\r\n"}},
         {{"Ann", {2, 2, 1, 4}}, {"Bob", {2, 1, 0, 2}}}},
        {"a new hand at one table leaves the other's hand going",
         {{1, kDown + u"Dealer: Ann posts\r\n"},
          {2, kDown + u"Dealer: Ann posts\r\n"},
          {1, kDown + u"Dealer: Ann folds\r\n"},
          {2, u"Dealer: Ann raises\r\n"}},
         {{"Ann", {3, 1, 1, 2}}}},
        {"a start of a hand lost from the lines: the hand in progress goes on",
         {{1, kDown + u"Dealer: Ann posts\r\nDealer: Bob raises\r\n"},
          {1, u"Dealer: Ann calls\r\nDealer: Cy posts\r\nDealer: Bob raises\r\n"},
          {1, kDown + u"Dealer: Ann posts\r\n"}},
         {{"Ann", {2, 1, 0, 1}}, {"Bob", {1, 1, 1, 2}}, {"Cy", {1, 0, 0, 0}}}},
        {"players' imitations of the dealer start no hand",
         {{1, kDown + u"Dealer: Ann calls\r\nMallory: Dealer: ** Dealing down cards **\r\n"
                      u" Dealer: ** Dealing down cards **\r\ndealer: ** Dealing down cards **\r\n"
                      u"Ann: ** Dealing down cards **\r\nDealer: Ann raises\r\n"
                      u"Mallory: Dealer: Bob calls\r\n"}},
         {{"Ann", {1, 1, 1, 2}}}},
        {"an action in the line that starts the hand is the hand's",
         {{1, u"Dealer: Ann posts ** Dealing down cards **\r\nDealer: Ann raises\r\n"}},
         {{"Ann", {1, 1, 1, 1}}}},
        {"the flop after the down cards in one line: a hand, already on the flop",
         {{1, u"Dealer: ** Dealing Flop ** ** Dealing down cards **\r\nDealer: Ann raises\r\n"}},
         {{"Ann", {1, 0, 0, 1}}}},
        {"words that are no action take no part",
         {{1, kDown + u"Dealer: Ann wins $4\r\nDealer: Ann shows [ Ac Kd ]\r\nDealer: Ann\r\n"}},
         {}},
        {"the hand's lines in several slices, one cut inside a line",
         {{1, kDown}, {1, u"Dealer: Ann ca"}, {1, u"lls\r\nDealer: Ann bets\r\n"}},
         {{"Ann", {1, 1, 1, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counting counting;
        for (const Deal& d : c.deals) counting.Deal(d.table, d.lines);
        EXPECT_EQ(TotalsOf(counting.players), c.totals);
    }
}

// The table's limit of 32,766 players, all in one hand: each takes part
// once, and a newcomer the full table refuses takes part in nothing.
TEST(Hands, AFullTableOfPlayersInOneHand) {
    Counting counting;
    std::u16string hand = kDown;
    for (int i = 1; i <= 32766; ++i)
        hand += u"Dealer: p" + Utf8ToU16(std::to_string(i)) + u" posts\r\n";
    hand += u"Dealer: Newcomer raises\r\n";
    for (int i = 1; i <= 32766; i += 2) {
        hand += u"Dealer: p" + Utf8ToU16(std::to_string(i)) + u" calls\r\n";
    }
    counting.Deal(1, hand);
    counting.Deal(1, kDown + u"Dealer: p32766 raises\r\nDealer: Newcomer calls\r\n");
    const Players& players = counting.players;
    ASSERT_EQ(players.UpperBound(), 32766);
    EXPECT_EQ(players.Find(u"Newcomer"), -1);
    int wrong = 0;
    for (int i = 1; i <= 32766; ++i) {
        const PlayerStats& p = players.Record(players.Find(u"p" + Utf8ToU16(std::to_string(i))));
        const Totals want = i == 32766 ? Totals{2, 1, 1, 1}
                                       : Totals{1, i % 2 == 1 ? 1u : 0u, 0, i % 2 == 1 ? 1 : 0};
        const Totals got{p.Hands, p.VpipHands, p.PfrHands, Counted(p)};
        if (got != want) {
            ADD_FAILURE() << "p" << i << ": " << got << ", expected " << want;
            if (++wrong == 5) break;
        }
    }
    EXPECT_EQ(players.Record(0).Hands, 0u);
}

// Each total stops at 4,294,967,295 (set close to it through the seam) and
// leaves the others counting.
TEST(Hands, TotalsStopAtTheirLimit) {
    struct Case {
        const char* name;
        Totals start;
        std::u16string lines;  // dealt at one table
        Totals after;
    };
    const std::u16string threeRaisedHands = kDown + u"Dealer: Ann raises\r\n" + kDown +
                                            u"Dealer: Ann bets\r\n" + kDown +
                                            u"Dealer: Ann calls\r\nDealer: Ann raises\r\n";
    const Case cases[] = {
        {"one below, then three hands",
         {kMax - 1, kMax - 1, kMax - 1},
         threeRaisedHands,
         {kMax, kMax, kMax, 4}},
        {"two below", {kMax - 2, kMax - 2, kMax - 2}, threeRaisedHands, {kMax, kMax, kMax, 4}},
        {"three below", {kMax - 3, kMax - 3, kMax - 3}, threeRaisedHands, {kMax, kMax, kMax, 4}},
        {"four below",
         {kMax - 4, kMax - 4, kMax - 4},
         threeRaisedHands,
         {kMax - 1, kMax - 1, kMax - 1, 4}},
        {"hands at the limit, VPIP and PFR counting on",
         {kMax, 0, 5},
         threeRaisedHands,
         {kMax, 3, 8, 4}},
        {"VPIP at the limit", {7, kMax, 0}, kDown + u"Dealer: Ann calls\r\n", {8, kMax, 0, 1}},
        {"PFR at the limit", {7, 1, kMax}, kDown + u"Dealer: Ann raises\r\n", {8, 2, kMax, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counting counting;
        counting.players.RecordAction(u"Ann", u"posts", u"flop");
        counting.players.SetHandsForTesting(1, c.start.hands, c.start.vpip, c.start.pfr);
        counting.Deal(1, c.lines);
        EXPECT_EQ(TotalsOf(counting.players).at("Ann"), c.after);
    }
}

// Where and in what order the players acted last: the table's number, and a
// sequence number that also tells which records changed since a moment.
TEST(Hands, LastTableAndTheOrderOfTheLastActions) {
    Counting counting;
    Players& players = counting.players;
    EXPECT_EQ(players.LastAction(), 0u);
    counting.Deal(1, kDown + u"Dealer: Ann posts\r\nDealer: Bob posts\r\n");
    counting.Deal(3, u"Dealer: Cy folds\r\nDealer: Ann calls\r\n");
    const std::uint64_t drawn = players.LastAction();  // as a window would remember it
    counting.Deal(2, u"Dealer: Bob wins $3\r\nDealer: Bob checks\r\nDealer: Dee shows\r\n");
    counting.Deal(2, u"Mallory: Dealer: Ann folds\r\nDealer: Ann Folds\r\n");
    players.RecordAction(u"Ed", u"folds", u"preflop");  // at no table

    struct Want {
        const char16_t* name;
        std::uint8_t table;
        std::uint64_t sequence;
    };
    const Want wants[] = {{u"Ann", 3, 4}, {u"Bob", 2, 5}, {u"Cy", 3, 3}, {u"Ed", 0, 6}};
    for (const Want& w : wants) {
        SCOPED_TRACE(U16ToUtf8(w.name));
        const PlayerStats& p = players.Record(players.Find(w.name));
        EXPECT_EQ(p.LastTable, w.table);
        EXPECT_EQ(p.LastAction, w.sequence);
    }
    EXPECT_EQ(players.LastAction(), 6u);
    // The records changed since the moment drawn: Bob's and Ed's.
    std::vector<std::u16string> changed;
    for (int n = 0; n <= players.UpperBound(); ++n) {
        if (players.Record(n).LastAction > drawn) changed.push_back(players.Record(n).Name);
    }
    EXPECT_EQ(changed, (std::vector<std::u16string>{u"Bob", u"Ed"}));

    // A newcomer refused by a full table takes no number and changes nothing.
    Players full = Players::WithRecordLimitForTesting(3);
    full.RecordAction(u"Ann", u"posts", u"preflop", 1);
    full.RecordAction(u"Bob", u"posts", u"preflop", 2);
    EXPECT_EQ(full.RecordAction(u"Cy", u"raises", u"preflop", 3), -1);
    EXPECT_EQ(full.LastAction(), 2u);
    EXPECT_EQ(full.RecordAction(u"Ann", u"raises", u"preflop", 3), 1);
    EXPECT_EQ(full.Record(1).LastAction, 3u);
    EXPECT_EQ(full.Record(1).LastTable, 3);
}

// A table's hand as its watch follows the chat. Lines before the first start
// of a hand that the table read count in no hand; where the table cannot
// tell which lines came between two looks, the hand in progress ends there.
TEST(Hands, TheWatchEndsTheHandWhereItLosesTrackOfTheChat) {
    // Chats kept short (48 characters of front and end), so that a chat that
    // dropped what was seen is written in a few lines.
    constexpr std::size_t kKept = 48;
    constexpr WindowHandle kChat = 7, kOtherChat = 8;
    struct Look {
        WindowHandle window;
        std::u16string text;  // the chat's whole text at that look
    };
    struct Case {
        const char* name;
        std::vector<Look> looks;
        std::map<std::string, Totals> totals;
    };
    const std::u16string seen = kDown + u"Dealer: Ann posts\r\nDealer: Bob raises\r\n";
    // Players' chat as long as the chat that held `seen` after an old line:
    // the chat that replaced it takes up the length seen, so the lines after
    // that length are what the capture hands over.
    const std::size_t seenLength = std::u16string(u"Dealer: Old folds\r\n").size() + seen.size();
    const std::u16string chatter = u"Zed: nh\r\n" + std::u16string(seenLength - 11, u'z') + u"\r\n";
    const Case cases[] = {
        {"found in the middle of a hand",
         {{kChat, seen},
          {kChat, seen + kFlop + u"Dealer: Ann bets\r\nDealer: Cy calls\r\n"},
          {kChat, seen + kFlop + u"Dealer: Ann bets\r\nDealer: Cy calls\r\n" + kDown +
                      u"Dealer: Cy posts\r\n"}},
         {{"Ann", {0, 0, 0, 1}}, {"Cy", {1, 0, 0, 1}}}},
        {"a chat that only grows keeps its hand",
         {{kChat, u"Dealer: Old folds\r\n"},
          {kChat, u"Dealer: Old folds\r\n" + seen},
          {kChat, u"Dealer: Old folds\r\n" + seen + u"Dealer: Ann calls\r\n"}},
         {{"Ann", {1, 1, 0, 1}}, {"Bob", {1, 1, 1, 1}}}},
        {"a chat that dropped its first lines but kept the last seen keeps its hand",
         {{kChat, u"Dealer: Old folds\r\n"},
          {kChat, u"Dealer: Old folds\r\n" + seen},
          {kChat, u"Dealer: Bob raises\r\nDealer: Ann calls\r\nDealer: Cy calls\r\n"}},
         {{"Ann", {1, 1, 0, 1}}, {"Bob", {1, 1, 1, 1}}, {"Cy", {1, 1, 0, 1}}}},
        {"a trimmed chat that dropped the start of a hand unread",
         {{kChat, u"Dealer: Old folds\r\n"},
          {kChat, u"Dealer: Old folds\r\n" + seen},
          // Every line seen is gone, and the next hand's start with them.
          {kChat, chatter + u"Dealer: Ann calls\r\nDealer: Cy posts\r\nDealer: Bob raises\r\n"},
          {kChat, chatter + u"Dealer: Ann calls\r\nDealer: Cy posts\r\nDealer: Bob raises\r\n" +
                      kDown + u"Dealer: Cy calls\r\n"}},
         {{"Ann", {1, 0, 0, 1}}, {"Bob", {1, 1, 1, 2}}, {"Cy", {1, 1, 0, 1}}}},
        {"the chat gone from the point and back",
         {{kChat, u"Dealer: Old folds\r\n"},
          {kChat, u"Dealer: Old folds\r\n" + seen},
          {kChat, u"Lobby: tables open"},
          {kChat, u"Dealer: Old folds\r\n" + seen + u"Dealer: Ann calls\r\n"},
          {kChat,
           u"Dealer: Old folds\r\n" + seen + u"Dealer: Ann calls\r\nDealer: Ann raises\r\n"}},
         {{"Ann", {1, 0, 0, 1}}, {"Bob", {1, 1, 1, 1}}}},
        {"another chat under the point",
         {{kChat, u"Dealer: Old folds\r\n"},
          {kChat, u"Dealer: Old folds\r\n" + seen},
          {kOtherChat, u"Dealer: Old folds\r\n"},
          {kOtherChat, u"Dealer: Old folds\r\nDealer: Ann calls\r\n"},
          {kOtherChat,
           u"Dealer: Old folds\r\nDealer: Ann calls\r\n" + kDown + u"Dealer: Ann calls\r\n"}},
         {{"Ann", {2, 1, 0, 1}}, {"Bob", {1, 1, 1, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Players players;
        TableWatch watch(Point{10, 10}, kKept);
        for (const Look& look : c.looks) watch.Capture(look.window, look.text, players, 1);
        EXPECT_EQ(TotalsOf(players), c.totals);
    }
}

}  // namespace
}  // namespace kibbo
