// Several tables: "Watch another table" fixes a further watch point where the
// pointer rests on a chat that no watched table has; every table keeps its own
// capture and street, and all of them count into the one player table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/KibboHarness.h"
#include "text/Utf.h"

namespace kibbo::test {
namespace {

// Table i's chat lies under ChatPoint(i); a second point on table 0's chat
// under kTable0Elsewhere.
Point ChatPoint(std::size_t i) { return {100 + 90 * static_cast<std::int32_t>(i), 600}; }
constexpr Point kTable0Elsewhere{120, 640};
constexpr Point kLobbyPoint{900, 100};
constexpr Point kNotesPoint{900, 300};
constexpr Point kOwnPoint{20, 1000};
constexpr Point kNowhere{5, 5};
const std::u16string kDown = u"Dealer: ** Dealing down cards **\r\n";

std::u16string History(std::size_t i) {
    return u"Dealer: ** Dealing down cards **\r\nDealer: Old" + Utf8ToU16(std::to_string(i)) +
           u" folds\r\n";
}

// `count` table windows, each with a chat that holds earlier play (never
// counted); a lobby, a notes window and Kibbo's own pair box beside them.
struct TablesScene {
    // The first table is found at once, unless findFirst is false (the
    // pointer then rests nowhere).
    explicit TablesScene(std::size_t count, bool findFirst = true) {
        for (std::size_t i = 0; i < count; ++i) {
            const WindowHandle table =
                h.desk.AddTopLevel(u"Table " + Utf8ToU16(std::to_string(i + 1)));
            chats.push_back(h.desk.AddChild(table, History(i)));
            h.desk.PlaceAt(ChatPoint(i), chats.back());
        }
        h.desk.PlaceAt(kTable0Elsewhere, chats[0]);
        h.desk.PlaceAt(kLobbyPoint, h.desk.AddTopLevel(u"Lobby", u"Tables open: 12"));
        const WindowHandle notes = h.desk.AddTopLevel(u"Notes for Zed");
        h.desk.PlaceAt(kNotesPoint, h.desk.AddChild(notes, u"preflop folds 1\n"));
        const WindowHandle own = h.desk.AddTopLevel(u"Preflop");
        h.desk.PlaceAt(kOwnPoint, h.desk.AddChild(own, u"AK"));
        h.Start();
        // The first table, found as at start.
        h.desk.pointer = findFirst ? ChatPoint(0) : kNowhere;
        h.Tick();
    }

    std::u16string& Chat(std::size_t i) { return h.desk.Window(chats[i]).text; }
    void Deal(std::size_t i, const std::u16string& lines) { Chat(i) += lines; }

    // The index of the item in the menu as shown now; the menu is closed.
    std::size_t ItemIndex(const std::u16string& text) {
        h.desk.menuChoices.push_back(std::nullopt);
        h.form.Form_ContextMenu(Point{1, 1});
        const std::vector<MenuItem>& items = h.desk.menus.back().items;
        const auto it = std::find_if(items.begin(), items.end(),
                                     [&](const MenuItem& m) { return m.text == text; });
        EXPECT_NE(it, items.end()) << "setup failed: no menu item " << U16ToUtf8(text);
        return static_cast<std::size_t>(it - items.begin());
    }
    const MenuItem& Item(const std::u16string& text) {
        const std::size_t at = ItemIndex(text);
        return h.desk.menus.back().items.at(at);
    }
    void Choose(const std::u16string& text) {
        const std::size_t at = ItemIndex(text);
        h.desk.menuChoices.push_back(at);
        h.form.Form_ContextMenu(Point{1, 1});
    }
    // "Watch another table", then the pointer rests on `pt` for one tick.
    void WatchAnother(Point pt) {
        Choose(u"Watch another table");
        h.desk.pointer = pt;
        h.Tick();
    }

    int Count(std::u16string_view name, std::int16_t PlayerStats::*counter) const {
        const int n = h.players.Find(name);
        return n < 0 ? 0 : h.players.Record(n).*counter;
    }

    KibboHarness h;
    std::vector<WindowHandle> chats;
};

TEST(SeveralTables, EachTableKeepsItsStreetAndAllCountIntoOnePlayerTable) {
    TablesScene s(2);
    ASSERT_TRUE(s.h.form.Tables().FirstLocked()) << "setup failed: the first table was not found";
    s.WatchAnother(ChatPoint(1));
    ASSERT_EQ(s.h.form.Tables().Count(), 2u);
    EXPECT_FALSE(s.h.form.Tables().Looking());
    // The first table's point stays where it was found.
    EXPECT_EQ(s.h.form.Tables().Table(0).ptWatch().x, ChatPoint(0).x);

    // Table 0 reaches the flop; table 1 is still preflop, in the same tick.
    s.Deal(0,
           u"Dealer: ** Dealing down cards **\r\nDealer: Ann raises\r\n"
           u"Dealer: ** Dealing Flop **\r\nDealer: Ann bets\r\n");
    s.Deal(1, u"Dealer: ** Dealing down cards **\r\nDealer: Bob calls\r\n");
    s.h.Tick();
    s.Deal(1, u"Dealer: Ann calls\r\nDealer: Bob checks\r\n");
    s.Deal(0, u"Dealer: Cy folds\r\n");
    s.h.Tick();
    EXPECT_EQ(s.h.form.Tables().Table(0).sStreet(), u"flop");
    EXPECT_EQ(s.h.form.Tables().Table(1).sStreet(), u"preflop");
    EXPECT_EQ(s.Count(u"Ann", &PlayerStats::PreflopRaises), 1);
    EXPECT_EQ(s.Count(u"Ann", &PlayerStats::FlopBets), 1);
    // Ann sits at both tables: her preflop call at table 1 adds to table 0's counts.
    EXPECT_EQ(s.Count(u"Ann", &PlayerStats::PreflopCalls), 1);
    EXPECT_EQ(s.Count(u"Bob", &PlayerStats::PreflopCalls), 1);
    EXPECT_EQ(s.Count(u"Bob", &PlayerStats::PreflopChecks), 1);
    EXPECT_EQ(s.Count(u"Bob", &PlayerStats::FlopChecks), 0);
    EXPECT_EQ(s.Count(u"Cy", &PlayerStats::FlopFolds), 1);
    // The history that each chat held when it was found is not counted.
    EXPECT_EQ(s.h.players.Find(u"Old0"), -1);
    EXPECT_EQ(s.h.players.Find(u"Old1"), -1);
    // Her notes window holds the sum of both tables.
    const WindowHandle box = s.h.desk.AddEdit(s.h.desk.AddTopLevel(u"Notes for Ann"), u"");
    s.h.Tick();
    std::u16string name = std::u16string(u"Ann") + u'\0';
    std::u16string summary;  // as a box holds it, with CR LF
    for (char16_t c : GetStatString(s.h.players, name)) {
        if (c == u'\n') summary.push_back(u'\r');
        summary.push_back(c);
    }
    EXPECT_EQ(s.h.desk.Window(box).text, summary);
    // Her raise at table 0 and her call at table 1.
    EXPECT_NE(summary.find(u"preflop calls      1\r\n"), std::u16string::npos);
    EXPECT_NE(summary.find(u"preflop raises   1"), std::u16string::npos);
}

// Each table follows its own hand, and a player's hands at all of them add
// up in the one player table; every table is numbered by the order it was
// found in, the number a player's last table keeps.
TEST(SeveralTables, EachTableFollowsItsOwnHandAndHandsAddUp) {
    TablesScene s(3);
    s.WatchAnother(ChatPoint(1));
    s.WatchAnother(ChatPoint(2));
    ASSERT_EQ(s.h.form.Tables().Count(), 3u) << "setup failed";
    // Tables 1 and 2 deal at once to the same players; table 3 is in the
    // middle of a hand whose start came before it was found.
    s.Deal(0, kDown + u"Dealer: Ann posts\r\nDealer: Bob posts\r\n");
    s.Deal(1, kDown + u"Dealer: Bob raises\r\nDealer: Ann calls\r\n");
    s.Deal(2, u"Dealer: Ann raises\r\n");
    s.h.Tick();
    s.Deal(1, u"Dealer: Ann raises\r\n");
    s.Deal(0, u"Dealer: Ann calls\r\nDealer: Bob folds\r\n");
    s.h.Tick();
    for (std::size_t i : {0u, 1u}) {
        EXPECT_TRUE(s.h.form.Tables().Table(i).Hand().InProgress()) << i;
    }
    EXPECT_FALSE(s.h.form.Tables().Table(2).Hand().InProgress());
    struct Want {
        const char16_t* name;
        std::uint32_t hands, vpip, pfr;
        std::uint8_t lastTable;
    };
    auto check = [&](const Want& w) {
        SCOPED_TRACE(U16ToUtf8(w.name));
        const int n = s.h.players.Find(w.name);
        ASSERT_GE(n, 1);
        const PlayerStats& p = s.h.players.Record(n);
        EXPECT_EQ(p.Hands, w.hands);
        EXPECT_EQ(p.VpipHands, w.vpip);
        EXPECT_EQ(p.PfrHands, w.pfr);
        EXPECT_EQ(p.LastTable, w.lastTable);
    };
    // A tick reads the tables in their order: Ann raised at table 2 after
    // she called at table 1.
    check({u"Ann", 2, 2, 1, 2});
    check({u"Bob", 2, 1, 1, 1});
    // The earlier play each chat held when it was found is in no hand.
    EXPECT_EQ(s.h.players.Find(u"Old2"), -1);

    // Only the first table stays; the next one found is table 2 again, and
    // starts without a hand.
    s.Choose(u"Stop watching the other tables");
    s.WatchAnother(ChatPoint(2));
    ASSERT_EQ(s.h.form.Tables().Count(), 2u);
    EXPECT_FALSE(s.h.form.Tables().Table(1).Hand().InProgress());
    s.Deal(2, u"Dealer: Cy calls\r\n");
    s.Deal(0, kDown + u"Dealer: Cy posts\r\n");
    s.h.Tick();
    check({u"Cy", 1, 0, 0, 2});
    s.Deal(2, kDown + u"Dealer: Cy raises\r\nDealer: Ann checks\r\n");
    s.h.Tick();
    check({u"Cy", 2, 1, 1, 2});
    check({u"Ann", 3, 2, 1, 2});
}

// Where the pointer rests while Kibbo looks, and whether a table is added.
TEST(SeveralTables, OnlyAChatThatNoTableHasIsAdded) {
    struct Case {
        const char* what;
        Point pointer;
        bool added;
    };
    const Case cases[] = {
        {"the second table's chat", ChatPoint(1), true},
        {"the first table's chat, where it was found", ChatPoint(0), false},
        {"the first table's chat, at another spot", kTable0Elsewhere, false},
        {"a window without \"Dealer:\"", kLobbyPoint, false},
        {"a notes window", kNotesPoint, false},
        {"Kibbo's own window", kOwnPoint, false},
        {"no window", kNowhere, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TablesScene s(2);
        ASSERT_TRUE(s.h.form.Tables().FirstLocked()) << "setup failed";
        s.WatchAnother(c.pointer);
        s.h.Tick();
        EXPECT_EQ(s.h.form.Tables().Count(), c.added ? 2u : 1u);
        // Kibbo goes on looking until a chat is found.
        EXPECT_EQ(s.h.form.Tables().Looking(), !c.added);
        EXPECT_EQ(s.Item(u"Watch another table").checked, !c.added);
        // Nothing is counted twice: table 0's lines once each.
        s.Deal(0, u"Dealer: ** Dealing down cards **\r\nDealer: Ann raises\r\n");
        s.h.Tick();
        s.h.Tick();
        EXPECT_EQ(s.Count(u"Ann", &PlayerStats::PreflopRaises), 1);
        // Once the pointer moves on to a new chat, looking ends there.
        if (!c.added) {
            s.h.desk.pointer = ChatPoint(1);
            s.h.Tick();
            EXPECT_EQ(s.h.form.Tables().Count(), 2u);
            EXPECT_FALSE(s.h.form.Tables().Looking());
        }
    }
}

TEST(SeveralTables, TheMenuShowsTheCountAndTheLookingAndStopsEither) {
    TablesScene s(3, false);  // the first table not found yet
    ASSERT_FALSE(s.h.form.Tables().FirstLocked()) << "setup failed";
    EXPECT_EQ(s.Item(u"Looking for a table").greyed, true);
    EXPECT_TRUE(s.Item(u"Watch another table").greyed);
    s.h.desk.pointer = ChatPoint(0);
    s.h.Tick();
    ASSERT_TRUE(s.h.form.Tables().FirstLocked()) << "setup failed";

    const std::vector<MenuItem> oneTable = [&] {
        s.ItemIndex(u"Watching 1 table");
        return s.h.desk.menus.back().items;
    }();
    // The tables' items come after the rankings, behind a separator, and
    // before the notes' item and the players' item.
    const std::size_t after =
        s.h.form.Menu().Notes().items.size() + s.h.form.Menu().PlayersItems().items.size();
    ASSERT_GE(oneTable.size(), 4u + after);
    const std::size_t sep = oneTable.size() - 4 - after;
    EXPECT_TRUE(oneTable[sep].separator);
    EXPECT_EQ(oneTable[sep - 1].text, u"9 opponents");
    EXPECT_TRUE(oneTable[sep + 1].greyed);
    EXPECT_EQ(oneTable[sep + 2].text, u"Watch another table");
    EXPECT_EQ(oneTable[sep + 2].accessKey, 0u);  // W
    EXPECT_FALSE(oneTable[sep + 2].greyed);
    EXPECT_FALSE(oneTable[sep + 2].checked);
    EXPECT_TRUE(oneTable[sep + 3].greyed);  // "Stop watching the other tables"

    // Chosen twice, the item stops the looking: the pointer on a new chat adds nothing.
    s.Choose(u"Watch another table");
    EXPECT_TRUE(s.Item(u"Watch another table").checked);
    s.Choose(u"Watch another table");
    EXPECT_FALSE(s.Item(u"Watch another table").checked);
    s.h.desk.pointer = ChatPoint(1);
    s.h.Tick();
    EXPECT_EQ(s.h.form.Tables().Count(), 1u);

    s.WatchAnother(ChatPoint(1));
    s.WatchAnother(ChatPoint(2));
    ASSERT_EQ(s.h.form.Tables().Count(), 3u);
    EXPECT_TRUE(s.Item(u"Watching 3 tables").greyed);
    EXPECT_FALSE(s.Item(u"Stop watching the other tables").greyed);

    // Only the first table stays; the others' lines are no longer counted.
    s.Choose(u"Stop watching the other tables");
    EXPECT_EQ(s.h.form.Tables().Count(), 1u);
    EXPECT_TRUE(s.Item(u"Stop watching the other tables").greyed);
    s.Deal(0, kDown + u"Dealer: Ann folds\r\n");
    s.Deal(1, kDown + u"Dealer: Bob folds\r\n");
    s.h.Tick();
    EXPECT_EQ(s.Count(u"Ann", &PlayerStats::PreflopFolds), 1);
    EXPECT_EQ(s.h.players.Find(u"Bob"), -1);
}

TEST(SeveralTables, TwelveTablesAtMost) {
    TablesScene s(13);
    for (std::size_t i = 1; i < kMaxTables; ++i) s.WatchAnother(ChatPoint(i));
    ASSERT_EQ(s.h.form.Tables().Count(), kMaxTables);
    EXPECT_TRUE(s.Item(u"Watching 12 tables").greyed);
    EXPECT_TRUE(s.Item(u"Watch another table").greyed);
    // The greyed item does nothing even when chosen.
    s.WatchAnother(ChatPoint(12));
    EXPECT_FALSE(s.h.form.Tables().Looking());
    EXPECT_EQ(s.h.form.Tables().Count(), kMaxTables);

    // Every one of the twelve counts, the thirteenth does not.
    for (std::size_t i = 0; i < 13; ++i) s.Deal(i, kDown + u"Dealer: Pat raises\r\n");
    s.h.Tick();
    EXPECT_EQ(s.Count(u"Pat", &PlayerStats::PreflopRaises), 12);
}

// A table closed and opened again in any order: its point idles while the chat
// is gone, and the chat that comes back is first seen again, not counted.
TEST(SeveralTables, TablesClosedAndReopenedCountEachLineOnce) {
    struct Step {
        const char* what;
        std::function<void(TablesScene&)> change;
        int annRaises;  // after the tick
    };
    TablesScene s(3);
    s.WatchAnother(ChatPoint(1));
    s.WatchAnother(ChatPoint(2));
    ASSERT_EQ(s.h.form.Tables().Count(), 3u) << "setup failed";
    const std::u16string raise = kDown + u"Dealer: Ann raises\r\n";
    const Step steps[] = {
        {"all three play",
         [&](TablesScene& t) {
             for (int i = 0; i < 3; ++i) t.Deal(i, raise);
         },
         3},
        {"table 2 closes", [&](TablesScene& t) { t.h.desk.Close(t.chats[1]); }, 3},
        {"table 1 deals while 2 is closed",
         [&](TablesScene& t) {
             t.Deal(1, raise);
             t.Deal(1, raise);
         },
         3},
        {"table 2 is back with lines it gained meanwhile: first seen, not counted",
         [&](TablesScene& t) { t.h.desk.Window(t.chats[1]).open = true; }, 3},
        {"table 2 deals again", [&](TablesScene& t) { t.Deal(1, raise); }, 4},
        {"table 1 closes, table 3 closes",
         [&](TablesScene& t) {
             t.h.desk.Close(t.chats[0]);
             t.h.desk.Close(t.chats[2]);
         },
         4},
        {"table 3 reopens, then table 1; both deal once later",
         [&](TablesScene& t) {
             t.h.desk.Window(t.chats[2]).open = true;
             t.h.desk.Window(t.chats[0]).open = true;
         },
         4},
        {"all three play",
         [&](TablesScene& t) {
             for (int i = 0; i < 3; ++i) t.Deal(i, raise);
         },
         7},
        // Table 1's chat now also lies under table 3's point: read for table 1 only.
        {"table 3 closes and table 1's chat lies under its point",
         [&](TablesScene& t) {
             t.h.desk.Close(t.chats[2]);
             t.h.desk.PlaceAt(ChatPoint(2), t.chats[0]);
         },
         7},
        {"table 1 deals", [&](TablesScene& t) { t.Deal(0, raise); }, 8},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(s);
        s.h.Tick();
        EXPECT_EQ(s.Count(u"Ann", &PlayerStats::PreflopRaises), step.annRaises);
    }
    EXPECT_EQ(s.h.form.Tables().Count(), 3u);
}

// Tables that overlap: with several tables watched, each reads the chat it
// locked on wherever it is and whatever covers it; no chat is read by two
// tables, nor with another chat's length.
TEST(SeveralTables, OverlappingTablesCountEachLineOnce) {
    struct Step {
        const char* what;
        std::function<void(TablesScene&)> change;
        int annRaises;  // after the tick
        int bobCalls;
    };
    TablesScene s(2);
    // Table 2's chat holds a long evening of Bob's calls, far longer than
    // table 1's: a length rule on it with table 1's length counts them all.
    std::u16string evening;
    for (int i = 0; i < 200; ++i) evening += u"Dealer: Bob calls\r\n";
    s.Chat(1) = kDown + evening;
    s.WatchAnother(ChatPoint(1));
    ASSERT_EQ(s.h.form.Tables().Count(), 2u) << "setup failed";
    ASSERT_LT(s.Chat(0).size(), s.Chat(1).size()) << "setup failed";
    const std::u16string raise = kDown + u"Dealer: Ann raises\r\n";
    const std::u16string call = kDown + u"Dealer: Bob calls\r\n";
    auto both = [&](TablesScene& t) {
        t.Deal(0, raise);
        t.Deal(1, call);
    };
    const Step steps[] = {
        {"both play", both, 1, 1},
        {"table 2 moved over table 1's point while both play",
         [&](TablesScene& t) {
             t.h.desk.PlaceAt(ChatPoint(0), t.chats[1]);
             t.h.desk.PlaceAt(kTable0Elsewhere, t.chats[1]);
             both(t);
         },
         2, 2},
        {"both play on, table 1 covered", both, 3, 3},
        {"table 1 moved away, out from under table 2",
         [&](TablesScene& t) {
             t.h.desk.PlaceAt(Point{700, 800}, t.chats[0]);
             both(t);
         },
         4, 4},
        {"table 1 closes: its point shows table 2's chat, which table 2 reads",
         [&](TablesScene& t) { t.h.desk.Close(t.chats[0]); }, 4, 4},
        {"table 2 plays on", [&](TablesScene& t) { t.Deal(1, call); }, 4, 5},
        {"table 2 closes too, and a new table opens under table 2's point: first seen",
         [&](TablesScene& t) {
             t.h.desk.Close(t.chats[1]);
             const WindowHandle table = t.h.desk.AddTopLevel(u"Table 9");
             t.chats.push_back(t.h.desk.AddChild(table, kDown + evening + raise));
             t.h.desk.PlaceAt(ChatPoint(1), t.chats.back());
         },
         4, 5},
        {"the new table plays", [&](TablesScene& t) { t.Deal(2, raise + call); }, 5, 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(s);
        s.h.Tick();
        EXPECT_EQ(s.Count(u"Ann", &PlayerStats::PreflopRaises), step.annRaises);
        EXPECT_EQ(s.Count(u"Bob", &PlayerStats::PreflopCalls), step.bobCalls);
    }
}

// One table watched reads the window at its point: a chat covered and
// uncovered is seen again from there, and another chat slid under the point
// is a first sighting, with a street of its own. Stopping the other tables
// takes the first one back to its point.
TEST(SeveralTables, OneTableReadsTheWindowAtItsPoint) {
    TablesScene s(2);
    ASSERT_TRUE(s.h.form.Tables().FirstLocked()) << "setup failed";
    const std::u16string flop = kDown + u"Dealer: ** Dealing Flop **\r\n";
    s.Deal(0, flop);
    s.h.Tick();
    ASSERT_EQ(s.h.form.Tables().Table(0).sStreet(), u"flop") << "setup failed";

    // The lobby covers the chat: idle; the lines dealt meanwhile are lost.
    // The same chat back at the point is seen again under its street.
    const WindowHandle lobby = s.h.desk.WindowFromPoint(kLobbyPoint);
    s.h.desk.PlaceAt(ChatPoint(0), lobby);
    s.h.Tick();
    EXPECT_EQ(s.h.form.Tables().Table(0).lLastLen(), 0);
    s.Deal(0, u"Dealer: Ann bets\r\n");
    s.h.desk.PlaceAt(ChatPoint(0), s.chats[0]);
    s.h.Tick();
    EXPECT_EQ(s.h.form.Tables().Table(0).lLastLen(), static_cast<std::int32_t>(s.Chat(0).size()));
    EXPECT_EQ(s.h.players.Find(u"Ann"), -1);
    s.Deal(0, u"Dealer: Ann bets\r\n");
    s.h.Tick();
    EXPECT_EQ(s.Count(u"Ann", &PlayerStats::FlopBets), 1);

    // Table 2's chat, longer and on its own street, slides under the point.
    s.Chat(1) += u"Dealer: Bob calls\r\nDealer: Bob calls\r\nDealer: Bob calls\r\n";
    s.h.desk.PlaceAt(ChatPoint(0), s.chats[1]);
    s.h.Tick();
    EXPECT_EQ(s.h.players.Find(u"Bob"), -1);
    EXPECT_EQ(s.h.form.Tables().Table(0).sStreet(), u"");
    EXPECT_EQ(s.h.form.Tables().Table(0).lLastLen(), static_cast<std::int32_t>(s.Chat(1).size()));
    s.Deal(1, u"Dealer: Bob calls\r\n");  // before its dealer says the street: no street
    s.h.Tick();
    EXPECT_EQ(s.Count(u"Bob", &PlayerStats::PreflopCalls), 0);
    s.Deal(1, kDown + u"Dealer: Bob calls\r\n");
    s.h.Tick();
    EXPECT_EQ(s.Count(u"Bob", &PlayerStats::PreflopCalls), 1);

    // With a second table watched, table 1 follows its chat off its point;
    // once the other tables are stopped, it reads its point again.
    s.h.desk.PlaceAt(ChatPoint(0), s.chats[0]);
    s.h.Tick();
    TablesScene t(3);
    t.WatchAnother(ChatPoint(2));
    ASSERT_EQ(t.h.form.Tables().Count(), 2u) << "setup failed";
    t.h.desk.PlaceAt(ChatPoint(0), t.h.desk.WindowFromPoint(kLobbyPoint));
    t.Deal(0, kDown + u"Dealer: Cy folds\r\n");
    t.h.Tick();
    EXPECT_EQ(t.Count(u"Cy", &PlayerStats::PreflopFolds), 1);
    t.Choose(u"Stop watching the other tables");
    t.Deal(0, u"Dealer: Cy folds\r\n");
    t.h.Tick();
    EXPECT_EQ(t.h.form.Tables().Table(0).lLastLen(), 0);
    EXPECT_EQ(t.Count(u"Cy", &PlayerStats::PreflopFolds), 1);
}

// A table that does not answer is skipped; the others are read in the same tick.
TEST(SeveralTables, ATableThatDoesNotAnswerHoldsUpNoOther) {
    TablesScene s(3);
    s.WatchAnother(ChatPoint(1));
    s.WatchAnother(ChatPoint(2));
    ASSERT_EQ(s.h.form.Tables().Count(), 3u) << "setup failed";
    for (std::size_t hung : {0u, 1u}) {
        SCOPED_TRACE(hung);
        const int before = s.Count(u"Ann", &PlayerStats::PreflopRaises);
        for (std::size_t i = 0; i < 3; ++i) s.Deal(i, kDown + u"Dealer: Ann raises\r\n");
        s.h.desk.Window(s.chats[hung]).hung = true;
        s.h.Tick();
        EXPECT_EQ(s.Count(u"Ann", &PlayerStats::PreflopRaises), before + 2);
        // Once it answers again, its lines of the meantime are taken.
        s.h.desk.Window(s.chats[hung]).hung = false;
        s.h.Tick();
        EXPECT_EQ(s.Count(u"Ann", &PlayerStats::PreflopRaises), before + 3);
    }
    // A window that does not answer while Kibbo looks is not added.
    TablesScene t(2);
    t.Choose(u"Watch another table");
    t.h.desk.Window(t.chats[1]).hung = true;
    t.h.desk.pointer = ChatPoint(1);
    t.h.Tick();
    EXPECT_EQ(t.h.form.Tables().Count(), 1u);
    EXPECT_TRUE(t.h.form.Tables().Looking());
}

// A chat that keeps its last lines beside one that grows.
TEST(SeveralTables, ATrimmedChatAndAGrowingOneSideBySide) {
    TablesScene s(2);
    s.WatchAnother(ChatPoint(1));
    ASSERT_EQ(s.h.form.Tables().Count(), 2u) << "setup failed";
    const std::size_t keep = 6;
    auto trimTo = [&](std::size_t lines) {
        std::u16string& text = s.Chat(1);
        std::size_t count = 0;
        for (char16_t c : text) count += c == u'\n';
        while (count-- > lines) text.erase(0, text.find(u'\n') + 1);
    };
    int expected = 0;
    for (int hand = 0; hand < 10; ++hand) {
        s.Deal(0, u"Dealer: ** Dealing down cards **\r\nDealer: Ann calls\r\n");
        s.Deal(1, u"Dealer: ** Dealing down cards **\r\nDealer: Ann calls " +
                      Utf8ToU16(std::to_string(hand)) + u"\r\n");
        trimTo(keep);
        expected += 2;
        s.h.Tick();
        ASSERT_EQ(s.Count(u"Ann", &PlayerStats::PreflopCalls), expected) << "hand " << hand;
    }
}

}  // namespace
}  // namespace kibbo::test
