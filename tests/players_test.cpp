#include "stats/Players.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/Error.h"
#include "text/Utf.h"

namespace kibbo {
namespace {

using Counter = std::int16_t PlayerStats::*;

struct NamedCounter {
    const char* name;
    Counter counter;
};

// The order matters: one block of five per street, and within it folds, checks, calls, raises,
// bets. EveryCounterStopsAt32767 computes its index from this, so TurnRaises must stand at 2 * 5 +
// 3 = 13. NonZero lists the counters in the same order.
const NamedCounter kAllCounters[] = {
    {"PreflopFolds", &PlayerStats::PreflopFolds}, {"PreflopChecks", &PlayerStats::PreflopChecks},
    {"PreflopCalls", &PlayerStats::PreflopCalls}, {"PreflopRaises", &PlayerStats::PreflopRaises},
    {"PreflopBets", &PlayerStats::PreflopBets},   {"FlopFolds", &PlayerStats::FlopFolds},
    {"FlopChecks", &PlayerStats::FlopChecks},     {"FlopCalls", &PlayerStats::FlopCalls},
    {"FlopRaises", &PlayerStats::FlopRaises},     {"FlopBets", &PlayerStats::FlopBets},
    {"TurnFolds", &PlayerStats::TurnFolds},       {"TurnChecks", &PlayerStats::TurnChecks},
    {"TurnCalls", &PlayerStats::TurnCalls},       {"TurnRaises", &PlayerStats::TurnRaises},
    {"TurnBets", &PlayerStats::TurnBets},         {"RiverFolds", &PlayerStats::RiverFolds},
    {"RiverChecks", &PlayerStats::RiverChecks},   {"RiverCalls", &PlayerStats::RiverCalls},
    {"RiverRaises", &PlayerStats::RiverRaises},   {"RiverBets", &PlayerStats::RiverBets},
};

// "FlopBets=1 RiverRaises=10": the non-zero counters of a record, by name.
std::string NonZero(const PlayerStats& s) {
    std::string out;
    for (const NamedCounter& c : kAllCounters) {
        if (s.*c.counter == 0) continue;
        if (!out.empty()) out += ' ';
        out += std::string(c.name) + "=" + std::to_string(s.*c.counter);
    }
    return out;
}

std::vector<std::u16string> Names(const Players& players) {
    std::vector<std::u16string> names;
    // UpperBound is the last valid index, not the number of records, hence the <=. A fresh table
    // yields one name, the empty one.
    for (int i = 0; i <= players.UpperBound(); ++i) names.push_back(players.Record(i).Name);
    return names;
}

TEST(Players, StartsWithThePlaceholderAlone) {
    Players players;
    EXPECT_EQ(players.UpperBound(), 0);
    EXPECT_EQ(players.Record(0).Name, u"");
    EXPECT_EQ(NonZero(players.Record(0)), "");
    EXPECT_EQ(players.Find(u""), 0);
    EXPECT_EQ(players.Find(u"Ann"), -1);
}

TEST(Players, StreetAndActionChooseTheCounter) {
    struct Case {
        const char16_t* street;
        const char16_t* action;
        const char* counted;  // NonZero() of the new record after one call
    };
    const Case cases[] = {
        {u"preflop", u"folds", "PreflopFolds=1"},
        {u"preflop", u"checks", "PreflopChecks=1"},
        {u"preflop", u"calls", "PreflopCalls=1"},
        {u"preflop", u"raises", "PreflopRaises=1"},
        {u"preflop", u"bets", "PreflopBets=1"},
        {u"flop", u"folds", "FlopFolds=1"},
        {u"flop", u"checks", "FlopChecks=1"},
        {u"flop", u"calls", "FlopCalls=1"},
        {u"flop", u"raises", "FlopRaises=1"},
        {u"flop", u"bets", "FlopBets=1"},
        {u"turn", u"folds", "TurnFolds=1"},
        {u"turn", u"checks", "TurnChecks=1"},
        {u"turn", u"calls", "TurnCalls=1"},
        {u"turn", u"raises", "TurnRaises=1"},
        {u"turn", u"bets", "TurnBets=1"},
        {u"river", u"folds", "RiverFolds=1"},
        {u"river", u"checks", "RiverChecks=1"},
        {u"river", u"calls", "RiverCalls=1"},
        {u"river", u"raises", "RiverRaises=1"},
        {u"river", u"bets", "RiverBets=1"},
        // Counted nowhere, but the player is still added.
        {u"preflop", u"posts", ""},
        {u"river", u"posts", ""},
        {u"", u"folds", ""},
        {u"Preflop", u"calls", ""},
        {u"flop ", u"bets", ""},
        {u"preflop", u"Folds", ""},
        {u"turn", u"jumps", ""},
        {u"turn", u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U16ToUtf8(c.street) + "/" + U16ToUtf8(c.action));
        Players players;
        // The arguments go name, action, street, while a row lists the street first. Swapping the
        // two would still compile but count nothing.
        players.RecordAction(u"Ann", c.action, c.street);
        ASSERT_EQ(Names(players), (std::vector<std::u16string>{u"", u"Ann"}));
        EXPECT_EQ(NonZero(players.Record(1)), c.counted);
        EXPECT_EQ(NonZero(players.Record(0)), "");
    }
}

TEST(Players, EachNameGetsOneRecordInOrderOfArrival) {
    Players players;
    players.RecordAction(u"Ann", u"calls", u"preflop");
    players.RecordAction(u"Ann", u"bets", u"flop");
    players.RecordAction(u"Bob", u"posts", u"preflop");
    players.RecordAction(u"Cy", u"folds", u"");
    players.RecordAction(u"ann", u"calls", u"preflop");
    players.RecordAction(u"Ann ", u"calls", u"preflop");
    for (int i = 0; i < 10; ++i) players.RecordAction(u"Ann", u"raises", u"river");
    players.RecordAction(u"", u"checks", u"turn");  // the placeholder counts like a player

    EXPECT_EQ(Names(players),
              (std::vector<std::u16string>{u"", u"Ann", u"Bob", u"Cy", u"ann", u"Ann "}));
    // One entry per index, in the order of the names above. Bob's "posts" and Cy's empty street
    // added records without counting, and the calls by "ann" and "Ann " went to records of their
    // own.
    const char* expected[] = {
        "TurnChecks=1",  "PreflopCalls=1 FlopBets=1 RiverRaises=10", "", "", "PreflopCalls=1",
        "PreflopCalls=1"};
    for (int i = 0; i <= players.UpperBound(); ++i) {
        EXPECT_EQ(NonZero(players.Record(i)), expected[i]) << i;
        EXPECT_EQ(players.Find(players.Record(i).Name), i);
    }
}

TEST(Players, CountersStopAt32767) {
    Players players;
    // Makes 32770 calls, three more than an int16_t can count. The counter must stay at its
    // maximum instead of turning negative, and the call after the loop shows that the record's
    // other counters still work.
    for (int i = 0; i < 32767 + 3; ++i) players.RecordAction(u"Ann", u"folds", u"turn");
    players.RecordAction(u"Ann", u"calls", u"turn");
    EXPECT_EQ(NonZero(players.Record(1)), "TurnFolds=32767 TurnCalls=1");
    EXPECT_EQ(players.UpperBound(), 1);
}

// Each of the twenty counters, driven past the limit on its own, stops at
// 32767 and leaves the others alone.
TEST(Players, EveryCounterStopsAt32767) {
    const char16_t* streets[] = {u"preflop", u"flop", u"turn", u"river"};
    const char16_t* actions[] = {u"folds", u"checks", u"calls", u"raises", u"bets"};
    for (int s = 0; s < 4; ++s) {
        for (int a = 0; a < 5; ++a) {
            const NamedCounter& counter = kAllCounters[s * 5 + a];
            SCOPED_TRACE(counter.name);
            Players players;
            for (int i = 0; i < 32767 + 2; ++i)
                players.RecordAction(u"Ann", actions[a], streets[s]);
            EXPECT_EQ(NonZero(players.Record(1)), std::string(counter.name) + "=32767");
        }
    }
}

TEST(Players, FullTableAddsNoOneAndChangesNothing) {
    Players players;
    // kMaxRecords includes the nameless record, so 32766 players fill the table. "posts" adds a
    // record without touching a counter, which leaves zeros to compare with later.
    for (int i = 1; i < Players::kMaxRecords; ++i) {
        players.RecordAction(u"p" + Utf8ToU16(std::to_string(i)), u"posts", u"preflop");
    }
    ASSERT_EQ(players.UpperBound(), 32766);
    int misplaced = 0;
    for (int i = 1; i < Players::kMaxRecords; ++i) {
        const std::u16string name = u"p" + Utf8ToU16(std::to_string(i));
        // Mismatches are summed and checked once instead of asserted for each player. p1 must be
        // at index 1, p2 at index 2 and so on.
        misplaced += players.Find(name) != i || players.Record(i).Name != name;
    }
    EXPECT_EQ(misplaced, 0);

    for (const char16_t* street : {u"preflop", u"flop", u"river", u""}) {
        players.RecordAction(u"Newcomer", u"raises", street);
    }
    EXPECT_EQ(players.UpperBound(), 32766);
    EXPECT_EQ(players.Find(u"Newcomer"), -1);
    // The first and last records are looked at in case an action by the rejected newcomer was
    // counted for one of them.
    EXPECT_EQ(NonZero(players.Record(0)), "");
    EXPECT_EQ(NonZero(players.Record(32766)), "");

    // Known players, the placeholder included, still count.
    players.RecordAction(u"p32766", u"raises", u"preflop");
    players.RecordAction(u"p1", u"checks", u"river");
    players.RecordAction(u"", u"bets", u"flop");
    EXPECT_EQ(NonZero(players.Record(32766)), "PreflopRaises=1");
    EXPECT_EQ(NonZero(players.Record(1)), "RiverChecks=1");
    EXPECT_EQ(NonZero(players.Record(0)), "FlopBets=1");
}

// The seam that lowers the record limit keeps the full table's rules.
TEST(Players, LoweredRecordLimitKeepsTheFullTablesRules) {
    Players players = Players::WithRecordLimitForTesting(4);
    for (const char16_t* name : {u"Ann", u"Bob", u"Cy", u"Dee", u"Ed"}) {
        players.RecordAction(name, u"calls", u"flop");
    }
    EXPECT_EQ(players.UpperBound(), 3);
    EXPECT_EQ(players.Find(u"Cy"), 3);
    EXPECT_EQ(players.Find(u"Dee"), -1);
    EXPECT_EQ(players.Find(u"Ed"), -1);
    players.RecordAction(u"Cy", u"raises", u"river");
    EXPECT_EQ(NonZero(players.Record(3)), "FlopCalls=1 RiverRaises=1");

    Players copy;
    copy = players;  // a copy keeps the limit
    copy.RecordAction(u"Ed", u"calls", u"flop");
    EXPECT_EQ(copy.UpperBound(), 3);
}

// The records changed since an action: the last to act first, each once,
// never the placeholder, none that has not acted since.
TEST(Players, ChangedSinceAnActionListsTheLastToActFirst) {
    struct Case {
        const char* what;
        std::vector<std::u16string> actors;  // one action each, in order
        std::uint64_t since;
        std::vector<std::u16string> changed;  // expected, by name, in order
    };
    const Case cases[] = {
        {"nothing counted", {}, 0, {}},
        {"one player", {u"Ann"}, 0, {u"Ann"}},
        {"in the order of their last actions", {u"Ann", u"Bob", u"Cy"}, 0, {u"Cy", u"Bob", u"Ann"}},
        {"a player acting again moves to the front",
         {u"Ann", u"Bob", u"Cy", u"Ann"},
         0,
         {u"Ann", u"Cy", u"Bob"}},
        {"the newest acting again stays in front",
         {u"Ann", u"Bob", u"Bob", u"Bob"},
         0,
         {u"Bob", u"Ann"}},
        {"the oldest moved to the front",
         {u"Ann", u"Bob", u"Cy", u"Dee", u"Ann"},
         3,
         {u"Ann", u"Dee"}},
        {"one from the middle", {u"Ann", u"Bob", u"Cy", u"Bob"}, 3, {u"Bob"}},
        {"since the last action: none", {u"Ann", u"Bob"}, 2, {}},
        {"since an action whose player acted again",
         {u"Ann", u"Bob", u"Ann", u"Cy"},
         1,
         {u"Cy", u"Ann", u"Bob"}},
        {"the placeholder's actions count, but it is never listed",
         {u"Ann", u"", u"Bob", u""},
         0,
         {u"Bob", u"Ann"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Players players;
        for (const std::u16string& name : c.actors) players.RecordAction(name, u"calls", u"flop");
        ASSERT_EQ(players.LastAction(), c.actors.size()) << "setup failed";
        std::vector<std::u16string> changed;
        players.ForEachChangedSince(
            c.since, [&](int number) { changed.push_back(players.Record(number).Name); });
        EXPECT_EQ(changed, c.changed);
    }
}

// Many players acting at random, asked at random moments: the records listed
// are those a log of the actions says acted after the moment, by their last
// actions, newest first.
TEST(Players, ChangedSinceMatchesALogOfTheActions) {
    Players players = Players::WithRecordLimitForTesting(400);  // full before the end
    std::vector<std::u16string> log;  // the actor of action n at log[n - 1]
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        const int actions = static_cast<int>(next() % 40);
        for (int a = 0; a < actions; ++a) {
            // Mostly a few regulars, now and then someone new.
            const std::uint32_t who = next() % 8 == 0 ? next() % 100000 : next() % 30;
            const std::u16string name = u"p" + Utf8ToU16(std::to_string(who));
            if (players.RecordAction(name, u"raises", u"preflop") >= 0) log.push_back(name);
        }
        ASSERT_EQ(players.LastAction(), log.size()) << "setup failed: the log lost an action";
        const std::uint64_t since = log.empty() ? 0 : next() % (log.size() + 1);
        std::vector<std::u16string> expected;
        for (std::size_t n = log.size(); n > since; --n) {
            const std::u16string& name = log[n - 1];
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                expected.push_back(name);
        }
        std::vector<std::u16string> changed;
        players.ForEachChangedSince(
            since, [&](int number) { changed.push_back(players.Record(number).Name); });
        ASSERT_EQ(changed, expected) << "round " << round << ", since " << since;
    }
    EXPECT_EQ(players.UpperBound(), 399) << "the table never filled";
}

// Counts for one player, applied through RecordAction.
struct Preflop {
    // Bets come before raises here, unlike in kAllCounters, so {12, 3, 7, 0, 5} means no bets and
    // five raises.
    int folds, checks, calls, bets, raises;
};

void Play(Players& players, std::u16string_view name, const Preflop& p) {
    const std::pair<int, const char16_t*> actions[] = {{p.folds, u"folds"},   {p.checks, u"checks"},
                                                       {p.calls, u"calls"},   {p.bets, u"bets"},
                                                       {p.raises, u"raises"}, {1, u"posts"}};
    for (auto [times, action] : actions) {
        for (int i = 0; i < times; ++i) players.RecordAction(name, action, u"preflop");
        // Runs even for an action with a count of zero, so a player with all zeros still gets a
        // record. It leaves each flop counter at 1: if the summary mixed in the flop, Ann's bets
        // would read 1 instead of 0.
        players.RecordAction(name, action, u"flop");  // never part of the summary
    }
}

TEST(StatString, SummarisesThePlayerFoundAfterDroppingTheLastCharacter) {
    Players players;
    Play(players, u"Ann", {12, 3, 7, 0, 5});
    // Needed for the row that passes "Ann" without a NUL: cut to "An", it must find this other
    // player.
    Play(players, u"An", {0, 0, 0, 0, 0});
    Play(players, u"Bob", {123, 0, 1, 45, 6});

    const std::u16string annText =
        u"preflop folds      12\npreflop checks 3\npreflop calls      7\n"
        u"preflop bets       0\npreflop raises   5\n";
    const std::u16string zeros =
        u"preflop folds      0\npreflop checks 0\npreflop calls      0\n"
        u"preflop bets       0\npreflop raises   0\n";
    const std::u16string bobText =
        u"preflop folds      123\npreflop checks 0\npreflop calls      1\n"
        u"preflop bets       45\npreflop raises   6\n";
    // The number of blanks after a label is fixed, so the length changes only with the digits: 12
    // in place of 0 makes 100 instead of 99.
    ASSERT_EQ(annText.size(), 100u);
    ASSERT_EQ(zeros.size(), 99u);

    struct Case {
        std::u16string name;
        std::u16string left;  // the caller's variable afterwards
        std::u16string text;
    };
    // Names ending in a NUL are built with an explicit length, since the constructor would
    // otherwise stop at the NUL and lose it. A name that is not found gives an empty text but is
    // shortened all the same. In the last row "x" is cut to "", which finds the nameless record
    // and so gives zeros.
    const Case cases[] = {
        {std::u16string(u"Ann\0", 4), u"Ann", annText},
        {u"Ann", u"An", zeros},  // the record An
        {std::u16string(u"Bob\0", 4), u"Bob", bobText},
        {std::u16string(u"\0", 1), u"", zeros},  // the placeholder
        {std::u16string(u"ann\0", 4), u"ann", u""},
        {std::u16string(u"Cy\0", 3), u"Cy", u""},
        {u"Bobx", u"Bob", bobText},
        {u"x", u"", zeros},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U16ToUtf8(c.name));
        std::u16string name = c.name;
        EXPECT_EQ(GetStatString(players, name), c.text);
        EXPECT_EQ(name, c.left);
    }
}

TEST(StatString, ShowsCountersAtTheLimit) {
    Players players;
    // Folds and raises are driven past the limit, checks exactly to it and calls to one below, so
    // the 32766 shows that counting does not stop early.
    Play(players, u"Ann", {32767 + 1, 32767, 32766, 1, 32767 + 5});
    std::u16string name(u"Ann\0", 4);
    EXPECT_EQ(GetStatString(players, name),
              u"preflop folds      32767\npreflop checks 32767\npreflop calls      32766\n"
              u"preflop bets       1\npreflop raises   32767\n");
}

TEST(StatString, EmptyNameIsAnInvalidArgument) {
    Players players;
    std::u16string name;
    try {
        // An empty name has no last character to drop, so the call must throw and leave the string
        // as it was. The FAIL after it catches a normal return, which would otherwise pass
        // unnoticed.
        GetStatString(players, name);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), kErrInvalidCall);
        EXPECT_EQ(e.Description(), u"Invalid procedure call or argument");
    }
    EXPECT_EQ(name, u"");
}

}  // namespace
}  // namespace kibbo
