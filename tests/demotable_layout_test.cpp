// Where the demo table puts its windows (tools/demotable/Layout.h): on each
// screen, as many tables as its size leaves room for stand apart, clear of
// Kibbo's corner; the ones beyond stand on the screen with their title bars
// showing; the notes windows stand apart from each other and from the tables
// beside them. The counts of each case come from the windows' sizes, worked
// out by hand below.
#include <gtest/gtest.h>

#include <string>

#include "tools/demotable/Layout.h"

namespace demotable {
namespace {

// The table's and a notes window's outer sizes under Wine at 96 dpi.
constexpr Extent kTable{598, 395};
constexpr Extent kNotes{320, 200};

std::string Shown(const Box& b) {
    return std::to_string(b.left) + "," + std::to_string(b.top) + " " + std::to_string(b.width) +
           "x" + std::to_string(b.height);
}

struct Case {
    const char* what;
    Box screen;
    int tablesApart;  // tables 1 to this many apart and clear of Kibbo's corner
    int notesApart;   // notes windows 0 to this many - 1 apart and clear of that corner
    int notesBeside;  // tables 1 to this many clear of those notes windows
};

// Rows of tables: the height above Kibbo's corner (110) less the first row's
// top (40), over a table and a gap (405); columns: the width less the edges
// (20), over a table and a gap (608). Notes windows: in rows below the tables
// right of Kibbo's corner (from x 190) where a row fits, else in columns at
// the right edge from y 40.
const Case kCases[] = {
    // 1 row (650 px), 2 columns (1260 px); notes below the tables from y 445: 3 in a row.
    {"1280x800, make run's display", {0, 0, 1280, 800}, 2, 3, 2},
    // 2 rows (874 px), 2 columns; no row below them (850 + 200 > 1024): a
    // column of 4 at the right edge, beside the first column of tables.
    {"1280x1024, the end-to-end tests' display", {0, 0, 1280, 1024}, 4, 4, 2},
    // 1 row, 1 column (1004 px); below the table 2 notes windows in a row (834 px).
    {"1024x768", {0, 0, 1024, 768}, 1, 2, 1},
    // 1 row, 2 columns (1346 px); 3 notes windows below them (1176 px).
    {"1366x768", {0, 0, 1366, 768}, 2, 3, 2},
    // 2 rows (930 px), 2 columns are all four need; below them (from 850) a
    // row of 5 notes windows (1730 px).
    {"1920x1080", {0, 0, 1920, 1080}, 4, 5, 4},
    // 1 row (450 px), 1 column; no row below it (445 + 200 > 600): columns of
    // 2 from the right edge, over the table.
    {"800x600", {0, 0, 800, 600}, 1, 4, 0},
    // Not even one table above Kibbo's corner (330 px).
    // Its 2 notes windows in the column at the right edge (440 px).
    {"640x480", {0, 0, 640, 480}, 0, 2, 0},
    // A work area below a panel of 30 px: as 1280x800 less 30, still 1 row.
    {"1280x800 less a panel at the top", {0, 30, 1280, 770}, 2, 3, 2},
};

TEST(DemoTableLayout, TablesStandApartAsFarAsTheScreenHasRoomAndTheOthersShowTheirTitleBars) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const Box kibbo = KibboCorner(c.screen);
        Box tables[kMaxTables];
        for (int k = 1; k <= kMaxTables; ++k) {
            tables[k - 1] = TableBox(k, c.screen, kTable);
            EXPECT_TRUE(Inside(tables[k - 1], c.screen))
                << "table " << k << " at " << Shown(tables[k - 1]);
        }
        for (int a = 0; a < c.tablesApart; ++a) {
            EXPECT_FALSE(Overlap(tables[a], kibbo))
                << "table " << a + 1 << " at " << Shown(tables[a]) << " is in Kibbo's corner";
            for (int b = a + 1; b < c.tablesApart; ++b)
                EXPECT_FALSE(Overlap(tables[a], tables[b]))
                    << "tables " << a + 1 << " and " << b + 1 << " at " << Shown(tables[a])
                    << " and " << Shown(tables[b]);
        }
        // No more than that: the next table stands over one of them or the corner.
        if (c.tablesApart < kMaxTables) {
            const Box& next = tables[c.tablesApart];
            bool over = Overlap(next, kibbo);
            for (int a = 0; a < c.tablesApart; ++a) over = over || Overlap(next, tables[a]);
            EXPECT_TRUE(over) << "table " << c.tablesApart + 1 << " at " << Shown(next)
                              << " stands apart too: the case counts too few";
        }
        // Each title bar's middle lies under no table opened after it, where
        // the screen has room for one table at least.
        for (int a = 0; c.tablesApart > 0 && a < kMaxTables; ++a) {
            const Box bar{tables[a].left + tables[a].width / 2, tables[a].top + 10, 1, 1};
            for (int b = a + 1; b < kMaxTables; ++b)
                EXPECT_FALSE(Overlap(bar, tables[b]))
                    << "table " << b + 1 << " at " << Shown(tables[b]) << " covers table " << a + 1
                    << "'s title bar at " << Shown(tables[a]);
        }
    }
}

TEST(DemoTableLayout, NotesWindowsStandApartAndBesideTheTables) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const Box kibbo = KibboCorner(c.screen);
        for (int i = 0; i < 8; ++i) {
            const Box n = NotesBox(i, c.screen, kTable, kNotes);
            EXPECT_TRUE(Inside(n, c.screen)) << "notes window " << i << " at " << Shown(n);
            if (i >= c.notesApart) continue;
            EXPECT_FALSE(Overlap(n, kibbo)) << "notes window " << i << " at " << Shown(n);
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(Overlap(n, NotesBox(j, c.screen, kTable, kNotes)))
                    << "notes windows " << j << " and " << i;
            for (int k = 1; k <= c.notesBeside; ++k)
                EXPECT_FALSE(Overlap(n, TableBox(k, c.screen, kTable)))
                    << "notes window " << i << " at " << Shown(n) << " over table " << k << " at "
                    << Shown(TableBox(k, c.screen, kTable));
        }
    }
}

TEST(DemoTableLayout, TwoTablesStandOneBelowTheOtherOnTheTestsDisplayAndSideBySideOnMakeRuns) {
    // The end-to-end scenario that moves tables over each other takes table 2
    // to stand below table 1, in the same column.
    const Box tall{0, 0, 1280, 1024}, wide{0, 0, 1280, 800};
    const Box one = TableBox(1, tall, kTable), two = TableBox(2, tall, kTable);
    EXPECT_EQ(two.left, one.left);
    EXPECT_GE(two.top, one.bottom());
    const Box left = TableBox(1, wide, kTable), right = TableBox(2, wide, kTable);
    EXPECT_EQ(right.top, left.top);
    EXPECT_GE(right.left, left.right());
}

}  // namespace
}  // namespace demotable
