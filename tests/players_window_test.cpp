// The players window's handlers on the fake players window: what it shows
// when opened, closed and opened again, the cells, the sort by a header or
// its menu, the selection and the scroll position while rows move at the
// program's ticks, what it draws again, copying, type-to-find and its keys;
// and how the main window opens it: the menu's "Players…" and --players.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/frmPlayers.h"
#include "support/KibboHarness.h"
#include "text/Utf.h"

namespace kibbo::test {
namespace {

constexpr std::uint16_t kKeyA = 0x41, kKeyC = 0x43, kKeyEscape = 0x1B;

// The window on a player table of its own, without the main window.
struct Scene {
    void Act(const std::u16string& name, const char16_t* action = u"calls",
             const char16_t* street = u"preflop", std::uint8_t table = 1) {
        players.RecordAction(name, action, street, table);
    }
    std::vector<std::u16string> Shown() const {
        std::vector<std::u16string> names;
        for (std::size_t row = 0; row < form.Rows(); ++row)
            names.push_back(form.lvwPlayers_CellText(row, 0));
        return names;
    }
    std::vector<std::u16string> SelectedNames() const {
        std::vector<std::u16string> names;
        for (std::size_t row : window.selected) names.push_back(form.lvwPlayers_CellText(row, 0));
        return names;
    }
    std::size_t RowOf(std::u16string_view name) const {
        for (std::size_t row = 0; row < form.Rows(); ++row)
            if (form.lvwPlayers_CellText(row, 0) == name) return row;
        ADD_FAILURE() << "no row for " << U16ToUtf8(std::u16string(name));
        return 0;
    }

    Players players;
    FakePlayersWindow window;
    frmPlayers form{window, players};
};

std::u16string Name(int i) { return u"p" + Utf8ToU16(std::to_string(i)); }

// ---------------------------------------------------------------- cells and copy

TEST(PlayersWindow, CellsShowTheTableHandsRatesAndPreflopCounts) {
    Scene s;
    // Ann: table 7; preflop 2 folds, 1 check, 3 calls, 1 bet, 4 raises;
    // after the flop 2 calls and 5 bets or raises (AF 2.5); 8 hands, 3 VPIP
    // (38 %: 37.5 up), 1 PFR (13 %: 12.5 up).
    const std::pair<const char16_t*, int> preflop[] = {
        {u"folds", 2}, {u"checks", 1}, {u"calls", 3}, {u"bets", 1}, {u"raises", 4}};
    for (const auto& [action, times] : preflop)
        for (int i = 0; i < times; ++i) s.Act(u"Ann", action, u"preflop", 7);
    for (int i = 0; i < 2; ++i) s.Act(u"Ann", u"calls", u"turn", 7);
    for (int i = 0; i < 3; ++i) s.Act(u"Ann", u"bets", u"flop", 7);
    for (int i = 0; i < 2; ++i) s.Act(u"Ann", u"raises", u"river", 7);
    s.players.SetHandsForTesting(1, 8, 3, 1);
    // Bob: bets after the flop without a call; no hands.
    s.Act(u"Bob", u"bets", u"flop", 12);
    // Cy: nothing after the flop, at no table.
    s.Act(u"Cy", u"folds", u"preflop", 0);
    s.players.SetHandsForTesting(3, 4294967295u, 4294967295u, 0);
    s.form.Form_Show();
    ASSERT_EQ(s.form.Rows(), 3u) << "setup failed";

    const std::vector<std::vector<std::u16string>> expected = {
        {u"Cy", u"", u"4294967295", u"100%", u"0%", u"\u2013", u"1", u"0", u"0", u"0", u"0"},
        {u"Bob", u"12", u"0", u"\u2013", u"\u2013", u"\u221E", u"0", u"0", u"0", u"0", u"0"},
        {u"Ann", u"7", u"8", u"38%", u"13%", u"2.5", u"2", u"1", u"3", u"1", u"4"},
    };
    for (std::size_t row = 0; row < expected.size(); ++row) {
        for (std::size_t column = 0; column < kPlayersColumns; ++column) {
            EXPECT_EQ(U16ToUtf8(s.form.lvwPlayers_CellText(row, column)),
                      U16ToUtf8(expected[row][column]))
                << "row " << row << ", " << U16ToUtf8(std::u16string(PlayersColumnTitle(column)));
        }
    }
    EXPECT_EQ(s.form.lvwPlayers_CellText(3, 0), u"") << "past the last row";
    EXPECT_EQ(s.form.lvwPlayers_CellText(0, kPlayersColumns), u"") << "past the last column";
}

TEST(PlayersWindow, CopyPutsTheSelectedRowsUnderTheHeaderWithCrLf) {
    Scene s;
    s.Act(u"Ann", u"raises");
    s.Act(u"Tab\tName", u"folds", u"preflop", 3);
    s.Act(u"Two\r\nLines", u"bets", u"flop", 12);
    s.players.SetHandsForTesting(1, 4, 1, 1);
    s.form.Form_Show();
    ASSERT_EQ(s.Shown(), (std::vector<std::u16string>{u"Two\r\nLines", u"Tab\tName", u"Ann"}))
        << "setup failed";
    const std::u16string header =
        u"Player\tTable\tHands\tVPIP\tPFR\tAF\tFolds\tChecks\tCalls\tBets\tRaises\r\n";
    struct Case {
        const char* what;
        std::set<std::size_t> selected;
        std::u16string text;  // empty: nothing copied, the clipboard untouched
    };
    const Case cases[] = {
        {"nothing selected", {}, u""},
        {"one row", {2}, header + u"Ann\t1\t4\t25%\t25%\t\u2013\t0\t0\t0\t0\t1\r\n"},
        {"the rows top down; tabs and line ends in names become blanks",
         {0, 1, 2},
         header + u"Two  Lines\t12\t0\t\u2013\t\u2013\t\u221E\t0\t0\t0\t0\t0\r\n" +
             u"Tab Name\t3\t0\t\u2013\t\u2013\t\u2013\t1\t0\t0\t0\t0\r\n" +
             u"Ann\t1\t4\t25%\t25%\t\u2013\t0\t0\t0\t0\t1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool byKey : {false, true}) {
            s.window.clipboard = u"the player's own";
            s.window.selected = c.selected;
            if (byKey) {
                EXPECT_TRUE(s.form.lvwPlayers_KeyDown(kKeyC, true));
            } else {
                s.form.mnuCopy_Click();
            }
            EXPECT_EQ(U16ToUtf8(*s.window.clipboard),
                      U16ToUtf8(c.text.empty() ? u"the player's own" : c.text));
            if (!c.text.empty()) EXPECT_EQ(U16ToUtf8(s.form.CopiedText()), U16ToUtf8(c.text));
        }
    }
    // The names as the list shows them: unchanged.
    EXPECT_EQ(s.form.lvwPlayers_CellText(1, 0), u"Tab\tName");
}

// ---------------------------------------------------------------- sorting

TEST(PlayersWindow, HeaderClicksSortStartingEachColumnInItsOwnDirection) {
    Scene s;
    s.Act(u"bob", u"raises", u"preflop", 3);
    s.Act(u"Ann", u"folds", u"preflop", 11);
    s.Act(u"Cy", u"raises", u"preflop", 2);
    s.Act(u"Cy", u"raises", u"preflop", 2);
    s.form.Form_Show();
    EXPECT_EQ(s.Shown(), (std::vector<std::u16string>{u"Cy", u"Ann", u"bob"}));
    EXPECT_EQ(s.form.SortColumn(), std::nullopt);
    EXPECT_EQ(s.window.sortMark, std::nullopt);

    struct Click {
        std::size_t column;
        bool descending;  // the direction after the click
        std::vector<std::u16string> order;
    };
    const std::size_t player = 0, table = 1, raises = 10, folds = 6;
    const Click clicks[] = {
        {player, false, {u"Ann", u"bob", u"Cy"}},  // A to Z, case aside
        {player, true, {u"Cy", u"bob", u"Ann"}},   // again: reversed
        {player, false, {u"Ann", u"bob", u"Cy"}},  // and back
        {raises, true, {u"Cy", u"bob", u"Ann"}},   // a number: highest first
        {raises, false, {u"Ann", u"bob", u"Cy"}},  // again: lowest first
        {table, false, {u"Cy", u"bob", u"Ann"}},   // 1 to 12
        {folds, true, {u"Ann", u"bob", u"Cy"}},    // highest first; equals: the first to act first
        {table, false, {u"Cy", u"bob", u"Ann"}},   // another column starts anew
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(U16ToUtf8(std::u16string(PlayersColumnTitle(c.column))));
        s.window.redrawn.clear();
        s.form.lvwPlayers_ColumnClick(c.column);
        EXPECT_EQ(s.Shown(), c.order);
        EXPECT_EQ(s.form.SortColumn(), c.column);
        EXPECT_EQ(s.form.SortDescending(), c.descending);
        EXPECT_EQ(s.window.sortMark, std::make_pair(c.column, c.descending));
        EXPECT_EQ(s.window.redrawn, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}}));
    }
    // Every number column starts highest first.
    for (std::size_t column = 2; column < kPlayersColumns; ++column) {
        Scene fresh;
        fresh.Act(u"Ann");
        fresh.form.Form_Show();
        fresh.form.lvwPlayers_ColumnClick(column);
        EXPECT_TRUE(fresh.form.SortDescending()) << column;
    }
    s.form.lvwPlayers_ColumnClick(kPlayersColumns);  // no such column: nothing changes
    EXPECT_EQ(s.form.SortColumn(), table);
}

TEST(PlayersWindow, TheMenuCopiesSelectsAllAndSortsLikeTheHeader) {
    Scene s;
    for (const char16_t* name : {u"Ann", u"Bob", u"Cy"}) s.Act(name);
    s.form.Form_Show();
    // Nothing selected: Copy greyed; the sort items name the columns, none checked.
    s.window.menuChoices = {std::nullopt};
    s.form.lvwPlayers_ContextMenu(Point{40, 50});
    ASSERT_EQ(s.window.menus.size(), 1u);
    const std::vector<MenuItem>& items = s.window.menus[0].items;
    ASSERT_EQ(items.size(), 3 + kPlayersColumns);
    EXPECT_EQ(items[0].text, u"Copy\tCtrl+C");
    EXPECT_EQ(items[0].accessKey, 0u);
    EXPECT_TRUE(items[0].greyed);
    EXPECT_EQ(items[1].text, u"Select all\tCtrl+A");
    ASSERT_TRUE(items[1].accessKey);
    EXPECT_EQ(items[1].text[*items[1].accessKey], u'a');
    EXPECT_TRUE(items[2].separator);
    for (std::size_t c = 0; c < kPlayersColumns; ++c) {
        EXPECT_EQ(items[3 + c].text, u"Sort by " + std::u16string(PlayersColumnTitle(c)));
        EXPECT_FALSE(items[3 + c].checked);
    }
    ASSERT_TRUE(s.window.menus[0].at);
    EXPECT_EQ(s.window.menus[0].at->x, 40);

    // Select all, then Copy: every row.
    s.window.menuChoices = {std::size_t{1}, std::size_t{0}};
    s.form.lvwPlayers_ContextMenu(std::nullopt);
    EXPECT_EQ(s.window.selected.size(), 3u);
    EXPECT_FALSE(s.window.menus.back().at);
    s.form.lvwPlayers_ContextMenu(std::nullopt);
    EXPECT_FALSE(s.window.menus.back().items[0].greyed);
    ASSERT_TRUE(s.window.clipboard);
    EXPECT_EQ(std::count(s.window.clipboard->begin(), s.window.clipboard->end(), u'\n'), 4);

    // "Sort by Player" twice: as two clicks on its header.
    s.window.menuChoices = {std::size_t{3}, std::size_t{3}};
    s.form.lvwPlayers_ContextMenu(std::nullopt);
    EXPECT_EQ(s.Shown(), (std::vector<std::u16string>{u"Ann", u"Bob", u"Cy"}));
    s.form.lvwPlayers_ContextMenu(std::nullopt);
    EXPECT_EQ(s.Shown(), (std::vector<std::u16string>{u"Cy", u"Bob", u"Ann"}));
    EXPECT_TRUE(s.window.menus.back().items[3].checked);
    EXPECT_EQ(s.window.sortMark, std::make_pair(std::size_t{0}, true));
    // The selection stayed on the same players throughout.
    EXPECT_EQ(s.window.selected.size(), 3u);
}

// ---------------------------------------------------------------- keys and find

TEST(PlayersWindow, KeysCopySelectAllAndCloseAndNoOthers) {
    Scene s;
    for (const char16_t* name : {u"Ann", u"Bob"}) s.Act(name);
    s.form.Form_Show();
    EXPECT_FALSE(s.form.lvwPlayers_KeyDown(kKeyA, false));  // a plain A is type-to-find's
    EXPECT_FALSE(s.form.lvwPlayers_KeyDown(kKeyC, false));
    EXPECT_FALSE(s.form.lvwPlayers_KeyDown(0x28, false));  // the down arrow is the list's
    EXPECT_FALSE(s.form.lvwPlayers_KeyDown(0x56, true));   // Ctrl+V
    EXPECT_TRUE(s.window.selected.empty());
    EXPECT_TRUE(s.form.lvwPlayers_KeyDown(kKeyA, true));
    EXPECT_EQ(s.window.selected, (std::set<std::size_t>{0, 1}));
    EXPECT_TRUE(s.form.lvwPlayers_KeyDown(kKeyEscape, false));
    EXPECT_FALSE(s.window.shown);
    EXPECT_FALSE(s.form.Shown());
}

TEST(PlayersWindow, FindGoesFromTheStartRowCaseAsideAndRoundWhenAsked) {
    Scene s;
    for (const char16_t* name :
         {u"zoe", u"\u00C9lodie", u"Bobby", u"bob", u"\u00E9mile", u"Ann", u"annie"})
        s.Act(name);
    s.form.Form_Show();
    s.form.lvwPlayers_ColumnClick(0);  // Ann annie bob Bobby zoe Élodie émile
    ASSERT_EQ(s.Shown(), (std::vector<std::u16string>{u"Ann", u"annie", u"bob", u"Bobby", u"zoe",
                                                      u"\u00C9lodie", u"\u00E9mile"}))
        << "setup failed";
    struct Case {
        std::u16string prefix;
        std::size_t start;
        bool wrap;
        std::optional<std::size_t> row;
    };
    const Case cases[] = {
        {u"a", 0, false, 0},
        {u"AN", 1, false, 1},
        {u"ann", 2, false, std::nullopt},
        {u"ann", 2, true, 0},
        {u"BOBB", 0, false, 3},
        {u"bob", 3, false, 3},
        {u"\u00E9", 0, false, 5},
        {u"\u00C9M", 0, false, 6},
        {u"z", 5, true, 4},
        {u"z", 5, false, std::nullopt},
        {u"annies", 0, true, std::nullopt},
        {u"", 4, false, 4},
        {u"b", 99, true, 2},
        {u"b", 99, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U16ToUtf8(c.prefix) + " from " + std::to_string(c.start) +
                     (c.wrap ? " round" : ""));
        EXPECT_EQ(s.form.lvwPlayers_FindItem(c.prefix, c.start, c.wrap), c.row);
    }
}

// ---------------------------------------------------------------- while counting

// A page of rows in view from row 10; players move as they act. The same
// players stay selected, the focus row's player keeps it, the scroll position
// is the window's own, and only rows in view that moved are drawn again.
TEST(PlayersWindow, TheSelectionFollowsItsPlayersWhileRowsMove) {
    Scene s;
    for (int i = 0; i < 60; ++i) s.Act(Name(i));  // p59 on top
    s.form.Form_Show();
    ASSERT_EQ(s.form.Rows(), 60u) << "setup failed";
    s.window.top = 10;
    s.window.rowsPerPage = 5;
    s.window.selected = {12, 40};  // p47, p19
    s.window.focus = 40;

    struct Tick {
        const char* what;
        std::vector<std::u16string> acting;
        std::vector<std::pair<std::size_t, std::size_t>> redrawn;
    };
    const Tick ticks[] = {
        // p29 (row 30) to the top: rows 0 to 30 move; in view 10 to 15.
        {"one from below the page to the top", {Name(29)}, {{10, 15}}},
        // p59 is at row 1 now: rows 0 and 1 trade places, above the page.
        {"above the page only", {Name(59)}, {}},
        // Two new players on top: every row moves down two.
        {"new players", {u"New1", u"New2"}, {{10, 15}}},
        {"nothing counted", {}, {}},
    };
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.what);
        const std::vector<std::u16string> selected = s.SelectedNames();
        const std::u16string focused = s.form.lvwPlayers_CellText(*s.window.focus, 0);
        s.window.calls.clear();
        s.window.redrawn.clear();
        for (const std::u16string& name : t.acting) s.Act(name);
        s.form.Refresh();
        EXPECT_EQ(s.SelectedNames(), selected);
        ASSERT_TRUE(s.window.focus);
        EXPECT_EQ(s.form.lvwPlayers_CellText(*s.window.focus, 0), focused);
        EXPECT_EQ(s.window.top, 10u);
        EXPECT_EQ(s.window.redrawn, t.redrawn);
        EXPECT_EQ(s.window.rows, s.form.Rows());
        EXPECT_EQ(std::count(s.window.calls.begin(), s.window.calls.end(), "SetRowCount"),
                  t.acting.size() == 2 ? 1 : 0);
        if (t.acting.empty()) EXPECT_TRUE(s.window.calls.empty());
    }
    EXPECT_EQ(s.Shown().front(), u"New2");

    // Without a selection or a focus, none is set.
    s.window.selected.clear();
    s.window.focus.reset();
    s.window.calls.clear();
    s.Act(Name(3));
    s.form.Refresh();
    EXPECT_EQ(std::count(s.window.calls.begin(), s.window.calls.end(), "SetSelectedRows"), 0);
    EXPECT_TRUE(s.window.selected.empty());
}

// Every row selected (Ctrl+A) stays so as players come in: all of them.
TEST(PlayersWindow, AllSelectedStaysAllSelectedAsPlayersComeIn) {
    Scene s;
    for (int i = 0; i < 5; ++i) s.Act(Name(i));
    s.form.Form_Show();
    s.form.lvwPlayers_KeyDown(kKeyA, true);
    s.window.focus = 4;  // p0
    s.Act(u"New");
    s.Act(Name(2));
    s.form.Refresh();
    ASSERT_EQ(s.window.rows, 6u);
    EXPECT_EQ(s.window.selected, (std::set<std::size_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(s.form.lvwPlayers_CellText(*s.window.focus, 0), Name(0));
}

// The full table: 32,766 players, a row each, none for the placeholder.
TEST(PlayersWindow, AFullTableShowsEveryPlayerAndNoPlaceholder) {
    Scene s;
    for (int i = 1; i < Players::kMaxRecords; ++i) s.Act(Name(i));
    s.Act(u"", u"raises");  // the placeholder's name: it counts, but has no row
    s.form.Form_Show();
    ASSERT_EQ(s.players.UpperBound(), 32766) << "setup failed";
    EXPECT_EQ(s.window.rows, 32766u);
    s.form.lvwPlayers_KeyDown(kKeyA, true);
    s.Act(u"One too many");  // the table is full: no one new
    s.Act(Name(1), u"raises");
    s.form.lvwPlayers_ColumnClick(10);  // raises, highest first
    s.Act(Name(7), u"raises");
    s.Act(Name(7), u"raises");
    s.form.Refresh();
    EXPECT_EQ(s.window.rows, 32766u);
    EXPECT_EQ(s.window.selected.size(), 32766u);
    std::vector<bool> seen(Players::kMaxRecords);
    for (std::size_t row = 0; row < s.form.Rows(); ++row) {
        const int record = s.form.RecordAt(row);
        ASSERT_GT(record, 0) << "row " << row;
        ASSERT_FALSE(seen[static_cast<std::size_t>(record)]) << "twice: " << record;
        seen[static_cast<std::size_t>(record)] = true;
    }
    EXPECT_EQ(s.form.lvwPlayers_CellText(0, 0), Name(7));
    EXPECT_EQ(s.form.lvwPlayers_CellText(1, 0), Name(1));
    EXPECT_EQ(s.form.lvwPlayers_FindItem(u"one", 0, true), std::nullopt);
}

// ---------------------------------------------------------------- through the program

// Kibbo watching a table whose chat the test deals into.
struct Program {
    Program(std::vector<std::u16string> args = {}) {
        h.desk.arguments = std::move(args);
        const WindowHandle table = h.desk.AddTopLevel(u"Table 1");
        chat = h.desk.AddChild(table, u"Dealer: ** Dealing down cards **\r\n");
        h.desk.PlaceAt(kChatPoint, chat);
        h.desk.pointer = kChatPoint;
        h.Start();
        h.Tick();  // the chat found, its text as it stands taken as seen
        Deal(u"Dealer: ** Dealing down cards **\r\n");
        h.Tick();
    }
    void Deal(const std::u16string& lines) { h.desk.Window(chat).text += lines; }
    // The main menu's "Players…" chosen.
    void ChoosePlayers() {
        h.desk.menuChoices = {std::nullopt};
        h.form.Form_ContextMenu(Point{1, 1});
        const std::vector<MenuItem>& items = h.desk.menus.back().items;
        const auto at = std::find_if(items.begin(), items.end(),
                                     [](const MenuItem& i) { return i.text == u"Players\u2026"; });
        ASSERT_NE(at, items.end()) << "setup failed: no Players… item";
        h.desk.menuChoices = {static_cast<std::size_t>(at - items.begin())};
        h.form.Form_ContextMenu(Point{1, 1});
    }
    FakePlayersWindow& Window() { return h.desk.playersWindow; }
    std::vector<std::u16string> Shown() {
        std::vector<std::u16string> names;
        for (std::size_t row = 0; row < h.form.PlayersForm().Rows(); ++row)
            names.push_back(h.form.PlayersForm().lvwPlayers_CellText(row, 0));
        return names;
    }

    static constexpr Point kChatPoint{300, 400};
    KibboHarness h;
    WindowHandle chat = 0;
};

TEST(PlayersWindow, TheMainMenuOpensItLastBehindASeparatorChosenByP) {
    Program p;
    ASSERT_TRUE(p.h.form.Tables().FirstLocked()) << "setup failed: the chat was not found";
    p.Deal(u"Dealer: Ann calls 0.50\r\nDealer: Bob raises to 1.50\r\n");
    p.h.Tick();
    EXPECT_TRUE(p.Window().calls.empty()) << "the window is not open yet";
    p.ChoosePlayers();
    const std::vector<MenuItem>& items = p.h.desk.menus.back().items;
    ASSERT_GE(items.size(), 2u);
    const MenuItem& item = items.back();
    EXPECT_EQ(item.text, u"Players\u2026");
    ASSERT_TRUE(item.accessKey);
    EXPECT_EQ(item.text[*item.accessKey], u'P');
    EXPECT_FALSE(item.greyed);
    EXPECT_FALSE(item.checked);
    EXPECT_TRUE(items[items.size() - 2].separator);
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        if (!items[i].accessKey) continue;
        const char16_t key = items[i].text[*items[i].accessKey];
        EXPECT_TRUE(key != u'P' && key != u'p') << U16ToUtf8(items[i].text);
    }
    EXPECT_TRUE(p.Window().shown);
    EXPECT_TRUE(p.Window().activated);
    EXPECT_EQ(p.Shown(), (std::vector<std::u16string>{u"Bob", u"Ann"}));
    EXPECT_EQ(p.Window().rows, 2u);
    EXPECT_EQ(p.Window().sortMark, std::nullopt);
    EXPECT_EQ(p.h.form.PlayersForm().lvwPlayers_CellText(0, 4), u"100%");  // Bob's PFR
}

// Open, closed, opened again: each tick shows what it counted while open;
// closed, a tick asks nothing of the window, and counting goes on; opened
// again, it shows the counts of now, in the order chosen before.
TEST(PlayersWindow, OpenClosedAndOpenedAgainShowsTheCountsOfNow) {
    Program p;
    p.Deal(u"Dealer: Ann calls 0.50\r\n");
    p.h.Tick();
    p.ChoosePlayers();
    ASSERT_EQ(p.Shown(), (std::vector<std::u16string>{u"Ann"})) << "setup failed";
    p.h.form.PlayersForm().lvwPlayers_ColumnClick(0);  // by name
    p.Deal(u"Dealer: Cy folds\r\nDealer: Bob calls 0.50\r\n");
    p.h.Tick();
    EXPECT_EQ(p.Shown(), (std::vector<std::u16string>{u"Ann", u"Bob", u"Cy"}));
    EXPECT_EQ(p.Window().rows, 3u);

    p.h.form.PlayersForm().Form_QueryUnload();
    EXPECT_FALSE(p.Window().shown);
    p.Window().calls.clear();
    p.Deal(u"Dealer: Abe raises to 2\r\nDealer: Cy raises to 6\r\n");
    p.h.Tick();
    p.h.Tick();
    EXPECT_TRUE(p.Window().calls.empty()) << "a closed window costs a tick nothing";
    EXPECT_EQ(p.Window().rows, 3u);

    p.Window().selected = {1};  // Bob, as the list kept it
    p.Window().focus = 1;
    p.ChoosePlayers();
    EXPECT_TRUE(p.Window().shown);
    EXPECT_EQ(p.Shown(), (std::vector<std::u16string>{u"Abe", u"Ann", u"Bob", u"Cy"}));
    EXPECT_EQ(p.Window().rows, 4u);
    EXPECT_EQ(p.Window().sortMark, std::make_pair(std::size_t{0}, false));
    EXPECT_EQ(p.Window().selected, (std::set<std::size_t>{2}));
    EXPECT_EQ(p.Window().focus, 2u);
    EXPECT_EQ(p.h.form.PlayersForm().lvwPlayers_CellText(3, 10), u"1");  // Cy's raise
    // Chosen while open: brought to the front, nothing else.
    p.ChoosePlayers();
    EXPECT_TRUE(p.Window().activated);
    EXPECT_EQ(p.Window().rows, 4u);
}

TEST(PlayersWindow, PlayersAtStartShowsItAndTheMainWindowKeepsTheKeyboard) {
    for (const bool option : {false, true}) {
        SCOPED_TRACE(option ? "--players" : "no option");
        Program p(option ? std::vector<std::u16string>{u"--players"}
                         : std::vector<std::u16string>{});
        ASSERT_FALSE(p.h.form.IsUnloaded()) << "setup failed";
        EXPECT_EQ(p.Window().shown, option);
        EXPECT_FALSE(p.Window().activated);
        EXPECT_TRUE(p.h.txtPair.Focused()) << "the pair box lost the keyboard";
        p.Deal(u"Dealer: Ann calls 0.50\r\n");
        p.h.Tick();
        EXPECT_EQ(p.Window().rows, option ? 1u : 0u);
    }
}

// A tick inside the players window's menu reads and counts, but types into
// no notes window: the keyboard is the menu's.
TEST(PlayersWindow, TicksInsideItsMenuTypeNothing) {
    Program p({u"--typed-notes"});
    p.Deal(u"Dealer: Ann calls 0.50\r\n");
    p.h.Tick();
    p.ChoosePlayers();
    p.h.desk.AddTopLevel(u"Notes for Ann");
    const std::size_t activations = p.h.desk.activations.size();
    int ticks = 0;
    p.Window().whileMenu = [&] {
        p.Deal(u"Dealer: Bob raises to 2\r\n");
        p.h.Tick();
        ++ticks;
    };
    p.h.form.PlayersForm().lvwPlayers_ContextMenu(std::nullopt);
    p.Window().whileMenu = nullptr;
    ASSERT_EQ(ticks, 1) << "setup failed: no tick inside the menu";
    EXPECT_EQ(p.h.desk.activations.size(), activations);
    EXPECT_TRUE(p.h.desk.keystrokes.empty());
    EXPECT_EQ(p.Shown(), (std::vector<std::u16string>{u"Bob", u"Ann"}));
    p.h.Tick();  // closed: the notes window is typed into again
    EXPECT_GT(p.h.desk.activations.size(), activations);
}

}  // namespace
}  // namespace kibbo::test
