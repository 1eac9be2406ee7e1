// Start-up of the window: placement, topmost, ranking load and its failure path,
// the initial texts and the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/KibboHarness.h"
#include "text/Utf.h"

namespace kibbo::test {
namespace {

std::vector<std::string> Only(const std::vector<std::string>& calls,
                              const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (const std::string& c : calls) {
        if (std::find(names.begin(), names.end(), c) != names.end()) kept.push_back(c);
    }
    return kept;
}

TEST(Startup, TopmostThenBottomLeftThenRankingThenFreshPlayerTable) {
    struct Case {
        std::int32_t screen, outer;
    };
    for (const Case c : {Case{11520, 1590}, Case{16200, 1875}, Case{7200, 7200}}) {
        SCOPED_TRACE(c.screen);
        KibboHarness h;
        h.desk.screenHeightTwips = c.screen;
        h.desk.outerHeightTwips = c.outer;
        // Anything in the table before the load is gone after it: the table is
        // made at the end of the load.
        h.players.RecordAction(u"Ann", u"folds", u"preflop");
        h.Start();

        EXPECT_EQ(Only(h.desk.calls, {"MakeTopmost", "MoveWindow", "ReadTextFile"}),
                  (std::vector<std::string>{"MakeTopmost", "MoveWindow", "ReadTextFile"}));
        ASSERT_EQ(h.desk.moves.size(), 1u);
        EXPECT_EQ(h.desk.moves[0].x, 0);
        EXPECT_EQ(h.desk.moves[0].y, c.screen - c.outer);
        EXPECT_EQ(h.form.Pair().Ranking().Count(), 169u);
        EXPECT_EQ(h.players.UpperBound(), 0);
        EXPECT_EQ(h.players.Record(0).Name, u"");
        EXPECT_FALSE(h.form.IsUnloaded());

        // Topmost once: no later event repeats it.
        h.Tick();
        h.Tick();
        h.form.Form_GotFocus();
        EXPECT_EQ(h.desk.topmostCount, 1);
        EXPECT_EQ(h.desk.moves.size(), 1u);
        EXPECT_TRUE(h.desk.messageBoxes.empty());
    }
}

TEST(Startup, ShowsTheInitialTextsWithoutALookup) {
    // AA ranked fifth, so a lookup at start-up would show 97%, not 100%.
    std::vector<std::u16string> ranking = RankedHands();
    auto aa = std::find(ranking.begin(), ranking.end(), u"AA");
    ranking.erase(aa);
    ranking.insert(ranking.begin() + 4, u"AA");
    ASSERT_EQ(ExpectedPercentile(ranking, u"AA"), u"97%");

    KibboHarness h(ranking);
    h.Start();
    EXPECT_EQ(h.txtPair.Text(), u"AA");
    EXPECT_EQ(h.txtSuited.Text(), u"100%");
    EXPECT_EQ(h.txtUnSuited.Text(), u"100%");
    EXPECT_EQ(h.txtPair.ChangeEvents() + h.txtSuited.ChangeEvents() + h.txtUnSuited.ChangeEvents(),
              0);
    EXPECT_TRUE(h.txtPair.Focused());
    EXPECT_TRUE(h.txtPair.WhollySelected());
    EXPECT_EQ(h.form.Pair().FirstRank(), u"");
    EXPECT_FALSE(h.form.Tables().FirstLocked());
    EXPECT_EQ(h.form.Tables().Table(0).lLastLen(), 0);
    EXPECT_EQ(h.form.Tables().Table(0).sStreet(), u"");
}

TEST(Startup, FailedRankingLoadShowsTheMessageUnloadsAndStillFinishesTheLoad) {
    struct Case {
        const char* name;
        bool writeFile;
        std::size_t entries;  // how many hands the file holds
    };
    for (const Case c : {Case{"missing file", false, 0}, Case{"short file", true, 168}}) {
        SCOPED_TRACE(c.name);
        KibboHarness h(std::vector<std::u16string>{});
        if (c.writeFile) {
            std::vector<std::u16string> hands = RankedHands();
            hands.resize(c.entries);
            h.desk.files[h.RankingPath()] = RankingFileText(hands);
        }
        h.players.RecordAction(u"Ann", u"folds", u"preflop");
        h.Start();

        ASSERT_EQ(h.desk.messageBoxes.size(), 1u);
        const std::u16string& message = h.desk.messageBoxes[0];
        EXPECT_EQ(message.rfind(u"error in load169 -", 0), 0u) << U16ToUtf8(message);
        EXPECT_GT(message.size(), std::u16string(u"error in load169 -").size());
        if (!c.writeFile) {
            EXPECT_NE(message.find(h.RankingPath()), std::u16string::npos) << U16ToUtf8(message);
        }
        // The message first, then the end of the program, with a code that
        // tells a failure; the load runs on to make the table.
        EXPECT_EQ(
            Only(h.desk.calls, {"MakeTopmost", "MoveWindow", "MessageBox", "EndProgram"}),
            (std::vector<std::string>{"MakeTopmost", "MoveWindow", "MessageBox", "EndProgram"}));
        EXPECT_TRUE(h.desk.unloaded);
        EXPECT_EQ(h.desk.exitCode, 1);
        EXPECT_TRUE(h.form.IsUnloaded());
        EXPECT_EQ(h.players.UpperBound(), 0);
        // The window never became active.
        EXPECT_FALSE(h.txtPair.Focused());
    }
}

}  // namespace
}  // namespace kibbo::test
