// Starting-hand classes, the ranking text and the chart of the ranking.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <stdexcept>
#include <string>

#include "tools/rank/Cards.h"
#include "tools/rank/Ranking.h"

namespace kibbo::rank {
namespace {

// Checks starting hands as cells of a chart, and the output built from a ranking of them. Pairs
// lie on the diagonal, suited hands above it and offsuit hands below, so AKs is row 0, column 1
// and AK is row 1, column 0. A ranking made from a comparator on class indices then feeds both the
// text and the SVG, which must keep its order.
TEST(HandClass, ChartCellsNamesAndCombos) {
    const struct {
        const char* name;
        const char* canonical;
        int row, column, combos;
    } cases[] = {
        {"AA", "AA", 0, 0, 6},    {"AKs", "AKs", 0, 1, 4},  {"KAs", "AKs", 0, 1, 4},
        {"AK", "AK", 1, 0, 12},   {"AKo", "AK", 1, 0, 12},  {"22", "22", 12, 12, 6},
        {"72", "72", 12, 7, 12},  {"72s", "72s", 7, 12, 4}, {"T9s", "T9s", 4, 5, 4},
        {"32", "32", 12, 11, 12},
    };
    for (const auto& c : cases) {
        const HandClass h = HandClass::Parse(c.name);
        EXPECT_EQ(h.Name(), c.canonical) << c.name;
        EXPECT_EQ(h.Row(), c.row) << c.name;
        EXPECT_EQ(h.Column(), c.column) << c.name;
        EXPECT_EQ(h.Combos(), c.combos) << c.name;
    }
    // A pair takes no suffix, ranks are upper case, and trailing characters are refused rather
    // than ignored.
    for (const char* bad : {"A", "AAs", "AKx", "1K", "ak", "AKs ", "AAo"}) {
        EXPECT_THROW(HandClass::Parse(bad), std::invalid_argument) << bad;
    }
}

// Every two-card hand falls in the class that claims its number of combos,
// and the 169 cells carry 169 different names.
TEST(HandClass, EveryComboBelongsToOneCellWithTheRightCount) {
    std::array<int, kClasses> seen{};
    for (const auto& combo : HoleCombos()) {
        EXPECT_EQ(ComboIndex(combo[0], combo[1]), ComboIndex(combo[1], combo[0]));
        ++seen[HandClass::Of(combo[0], combo[1]).Index()];
    }
    std::set<std::string> names;
    for (int i = 0; i < kClasses; ++i) {
        const HandClass h = HandClass::FromIndex(i);
        EXPECT_EQ(h.Index(), i);
        // The tally must give 6 for a pair, 4 for a suited hand and 12 for an offsuit one.
        EXPECT_EQ(seen[i], h.Combos()) << h.Name();
        names.insert(h.Name());
    }
    // The set drops duplicates, so a full size proves that no two cells share a name.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kClasses));
}

TEST(Ranking, TextAndPercentilesAndChartFollowTheOrder) {
    // Order the hands by ascending chart index reversed: 22 (index 168) first.
    const auto ranking = RankClasses([](int a, int b) { return a > b; });
    // Fatal on failure, since the code below indexes the ranking up to its last class.
    ASSERT_EQ(ranking.size(), static_cast<std::size_t>(kClasses));
    EXPECT_EQ(ranking.front().Name(), "22");
    EXPECT_EQ(ranking.back().Name(), "AA");
    const std::string text = RankingText(ranking);
    EXPECT_EQ(text.substr(0, 12), "22\r\n32\r\n42\r\n");  // the bottom row, right to left
    EXPECT_EQ(text.substr(text.size() - 6), "\r\nAA\r\n");

    // From position 2 on, these fit 100 * (169 - p) / 169 rounded to nearest: 3 gives 98.2 and 4
    // gives 97.6, both 98. Position 1 would round to 99 that way, yet must be 100.
    const std::pair<int, int> percentiles[] = {{1, 100}, {2, 99},  {3, 98},  {4, 98},
                                               {85, 50}, {86, 49}, {168, 1}, {169, 0}};
    for (auto [position, percent] : percentiles) EXPECT_EQ(Percentile(position, 169), percent);

    const std::string svg = ChartSvg(ranking, "a <title> & more");
    EXPECT_NE(svg.find("a &lt;title&gt; &amp; more"), std::string::npos);
    for (int p = 1; p <= kClasses; ++p) {
        // Positions count from 1 but the vector from 0; the first cell reads "22: #1, 100%".
        const std::string cell = "<title>" + ranking[p - 1].Name() + ": #" + std::to_string(p) +
                                 ", " + std::to_string(Percentile(p, kClasses)) + "%</title>";
        EXPECT_NE(svg.find(cell), std::string::npos) << cell;
    }
}

}  // namespace
}  // namespace kibbo::rank
