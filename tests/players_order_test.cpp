// The order of the players window's rows: every column's order and its
// reversal, the last to act first among equals, and the order kept up by
// Update after the counts change, compared with a plain sort written from
// the rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "app/PlayersCells.h"
#include "app/PlayersOrder.h"
#include "text/Utf.h"

namespace kibbo {
namespace {

std::u16string Name(std::uint32_t i) { return u"p" + Utf8ToU16(std::to_string(i)); }

// ---------------------------------------------------------------- the model

// -1, 0, 1: a below, equal to, above b by the column, from the rule.
int ModelCompare(PlayersColumn column, const PlayerStats& a, const PlayerStats& b) {
    const auto cmp = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    // A share: no hands lowest, then the exact fraction.
    const auto share = [&](std::uint32_t pa, std::uint32_t ha, std::uint32_t pb, std::uint32_t hb) {
        if (ha == 0 || hb == 0) return cmp(ha != 0, hb != 0);
        return cmp(static_cast<unsigned __int128>(pa) * hb,
                   static_cast<unsigned __int128>(pb) * ha);
    };
    switch (column) {
        case PlayersColumn::Player: {
            // Case aside (A-Z and the Latin-1 capitals but the sign ×), then exactly.
            const auto folded = [](std::u16string s) {
                for (char16_t& c : s) {
                    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 32;
                }
                return s;
            };
            const std::u16string fa = folded(a.Name), fb = folded(b.Name);
            if (fa != fb) return cmp(fa, fb);
            return cmp(a.Name, b.Name);
        }
        case PlayersColumn::Table:
            return cmp(a.LastTable, b.LastTable);
        case PlayersColumn::Hands:
            return cmp(a.Hands, b.Hands);
        case PlayersColumn::Vpip:
            return share(a.VpipHands, a.Hands, b.VpipHands, b.Hands);
        case PlayersColumn::Pfr:
            return share(a.PfrHands, a.Hands, b.PfrHands, b.Hands);
        case PlayersColumn::Af: {
            const auto af = [](const PlayerStats& p) {
                const int br = p.FlopBets + p.FlopRaises + p.TurnBets + p.TurnRaises + p.RiverBets +
                               p.RiverRaises;
                const int calls = p.FlopCalls + p.TurnCalls + p.RiverCalls;
                // "–" lowest, "∞" highest, the ratios between.
                return std::make_tuple(calls == 0 ? (br == 0 ? 0 : 2) : 1, br, calls);
            };
            const auto [ka, ba, ca] = af(a);
            const auto [kb, bb, cb] = af(b);
            if (ka != kb || ka != 1) return cmp(ka, kb);
            return cmp(static_cast<long long>(ba) * cb, static_cast<long long>(bb) * ca);
        }
        case PlayersColumn::Folds:
            return cmp(a.PreflopFolds, b.PreflopFolds);
        case PlayersColumn::Checks:
            return cmp(a.PreflopChecks, b.PreflopChecks);
        case PlayersColumn::Calls:
            return cmp(a.PreflopCalls, b.PreflopCalls);
        case PlayersColumn::Bets:
            return cmp(a.PreflopBets, b.PreflopBets);
        case PlayersColumn::Raises:
            return cmp(a.PreflopRaises, b.PreflopRaises);
    }
    return 0;
}

// Every player, by the column (or none), the last to act first among equals;
// descending: all of it the other way round.
std::vector<int> ModelOrder(const Players& players, std::optional<PlayersColumn> column,
                            bool descending) {
    std::vector<int> rows;
    for (int n = 1; n <= players.UpperBound(); ++n) rows.push_back(n);
    std::sort(rows.begin(), rows.end(), [&](int x, int y) {
        const PlayerStats& a = players.Record(x);
        const PlayerStats& b = players.Record(y);
        const int c = column ? ModelCompare(*column, a, b) : 0;
        if (c != 0) return c < 0;
        return a.LastAction > b.LastAction;
    });
    if (descending) std::reverse(rows.begin(), rows.end());
    return rows;
}

std::vector<int> Rows(const PlayersOrder& order) {
    std::vector<int> rows;
    for (std::size_t i = 0; i < order.Size(); ++i) rows.push_back(order.RecordAt(i));
    return rows;
}

std::vector<std::u16string> Names(const Players& players, const std::vector<int>& rows) {
    std::vector<std::u16string> names;
    for (int n : rows) names.push_back(players.Record(n).Name);
    return names;
}

// One random action of a random player (sometimes a new one) at a random
// table and street, with what it adds to the hands.
void RandomAction(Players& players, std::mt19937& rng, std::uint32_t newNames) {
    static const char16_t* const kStreets[] = {u"preflop", u"flop", u"turn", u"river"};
    static const char16_t* const kActions[] = {u"folds", u"checks", u"calls",
                                               u"bets",  u"raises", u"posts"};
    const std::uint32_t who =
        rng() % 10 == 0 ? static_cast<std::uint32_t>(players.UpperBound()) + rng() % newNames
                        : rng() % static_cast<std::uint32_t>(players.UpperBound() + 1);
    const int n = players.RecordAction(Name(who), kActions[rng() % 6], kStreets[rng() % 4],
                                       static_cast<std::uint8_t>(rng() % 13));
    if (n < 0) return;
    HandNews news;
    news.bits = static_cast<std::uint8_t>(rng() % 8);
    if (news.Pfr()) news.bits |= HandNews::kVpip;
    if (news.bits != 0) news.bits |= HandNews::kTookPart;
    players.CountHand(n, news);
}

// ---------------------------------------------------------------- the tests

// After random ticks of a table of some 2,000 players, the updated order is
// the one a whole sort gives, for every column and direction; and outside
// the rows Update says it touched, every row shows the player it showed.
TEST(PlayersOrder, UpdatesGiveTheOrderOfAWholeSort) {
    std::vector<std::optional<PlayersColumn>> columns = {std::nullopt};
    for (std::size_t c = 0; c < kPlayersColumns; ++c)
        columns.push_back(static_cast<PlayersColumn>(c));
    for (const std::optional<PlayersColumn>& column : columns) {
        for (const bool descending : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "column " << (column ? static_cast<int>(*column) : -1)
                         << (descending ? " descending" : " ascending"));
            std::mt19937 rng(column ? static_cast<unsigned>(*column) * 2 + descending : 99);
            Players players;
            for (std::uint32_t i = 0; i < 2000; ++i) RandomAction(players, rng, 3);
            PlayersOrder order;
            order.SortBy(column, descending, players);
            ASSERT_EQ(Rows(order), ModelOrder(players, column, descending));
            for (int tick = 0; tick < 40; ++tick) {
                const std::vector<int> before = Rows(order);
                // Most ticks a few actions, some none, some many.
                const int actions = tick % 7 == 3 ? 0 : (tick % 5 == 0 ? 400 : 1 + rng() % 30);
                // Some records followed through the update: a few at random, a
                // record twice, one that acts now, one that is not in the order.
                std::vector<int> followed;
                for (int f = 0; f < 1 + tick % 6; ++f)
                    followed.push_back(1 + static_cast<int>(rng() % before.size()));
                followed.push_back(followed.front());
                for (int a = 0; a < actions; ++a) RandomAction(players, rng, 40);
                followed.push_back(players.UpperBound());
                followed.push_back(players.UpperBound() + 1);
                order.Follow(followed);
                const std::optional<RowRange> touched = order.Update(players);
                EXPECT_TRUE(order.UpToDate(players));
                const std::vector<int> after = Rows(order);
                ASSERT_EQ(after, ModelOrder(players, column, descending)) << "tick " << tick;
                ASSERT_EQ(order.FollowedRows().size(), followed.size());
                for (std::size_t f = 0; f < followed.size(); ++f) {
                    const auto at = std::find(after.begin(), after.end(), followed[f]);
                    const std::optional<std::size_t> row =
                        at == after.end() ? std::nullopt
                                          : std::optional<std::size_t>(at - after.begin());
                    ASSERT_EQ(order.FollowedRows()[f], row) << "record " << followed[f];
                }
                if (actions == 0) {
                    EXPECT_FALSE(touched);
                    continue;
                }
                ASSERT_TRUE(touched) << "tick " << tick;
                ASSERT_LE(touched->first, touched->last);
                ASSERT_LT(touched->last, after.size());
                for (std::size_t row = 0; row < after.size(); ++row) {
                    if (row >= touched->first && row <= touched->last) continue;
                    ASSERT_LT(row, before.size()) << "a new row outside the range touched";
                    ASSERT_EQ(after[row], before[row]) << "row " << row << " moved, outside "
                                                       << touched->first << ".." << touched->last;
                }
            }
        }
    }
}

// Each column's order on players made for it, both ways.
TEST(PlayersOrder, EachColumnSortsByItsValueAndReverses) {
    struct Player {
        std::u16string name;
        std::uint8_t table = 1;
        std::uint32_t hands = 0, vpip = 0, pfr = 0;
        int flopCalls = 0, flopBets = 0, riverRaises = 0;
        int preflop[5] = {0, 0, 0, 0, 0};  // folds, checks, calls, bets, raises
    };
    // In the order of their last actions: the first acted first.
    const std::vector<Player> players = {
        {u"zed", 12, 10, 5, 1, 2, 1, 0, {3, 0, 0, 0, 1}},        // VPIP 50%, AF 0.5
        {u"Alice", 2, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0}},        // no hands; AF –
        {u"alice", 2, 3, 1, 1, 0, 2, 1, {0, 2, 0, 0, 0}},        // VPIP 33%, AF ∞
        {u"\u00C9mile", 7, 4, 2, 0, 1, 0, 2, {1, 0, 4, 0, 0}},   // 50%, AF 2.0
        {u"\u00E9mile", 10, 6, 2, 2, 3, 1, 0, {0, 0, 0, 1, 0}},  // 33%, AF 0.3
        {u"10x", 1, 1, 0, 0, 0, 1, 0, {1, 0, 0, 0, 3}},          // 0%, AF ∞
        {u"9lives", 3, 2, 1, 1, 0, 0, 0, {0, 1, 0, 0, 0}},       // 50%, AF –
        {u"\u00D7sign", 1, 8, 4, 4, 1, 0, 0, {2, 0, 0, 2, 0}},   // 50%, AF 0.0
        {u"\u00D8yvind", 4, 5, 0, 0, 1, 1, 1, {0, 0, 1, 0, 0}},  // 0%, AF 2.0
        {u"\u03A9mega", 5, 9, 9, 9, 2, 0, 1, {0, 3, 0, 0, 2}},   // 100%, AF 0.5
    };
    Players table;
    const char16_t* const kPreflop[] = {u"folds", u"checks", u"calls", u"bets", u"raises"};
    for (const Player& p : players) {
        const auto act = [&](const char16_t* action, const char16_t* street, int times) {
            for (int i = 0; i < times; ++i) table.RecordAction(p.name, action, street, p.table);
        };
        act(u"posts", u"preflop", 1);
        for (int a = 0; a < 5; ++a) act(kPreflop[a], u"preflop", p.preflop[a]);
        act(u"calls", u"flop", p.flopCalls);
        act(u"bets", u"flop", p.flopBets);
        act(u"raises", u"river", p.riverRaises);
        table.SetHandsForTesting(table.Find(p.name), p.hands, p.vpip, p.pfr);
    }
    ASSERT_EQ(table.UpperBound(), static_cast<int>(players.size())) << "setup failed";

    struct Case {
        PlayersColumn column;
        std::vector<std::u16string> ascending;
    };
    const Case cases[] = {
        // Case aside, then exactly; digits and signs by their characters.
        {PlayersColumn::Player,
         {u"10x", u"9lives", u"Alice", u"alice", u"zed", u"\u00D7sign", u"\u00C9mile",
          u"\u00E9mile", u"\u00D8yvind", u"\u03A9mega"}},
        // Equal tables: the last to act first.
        {PlayersColumn::Table,
         {u"\u00D7sign", u"10x", u"alice", u"Alice", u"9lives", u"\u00D8yvind", u"\u03A9mega",
          u"\u00C9mile", u"\u00E9mile", u"zed"}},
        {PlayersColumn::Hands,
         {u"Alice", u"10x", u"9lives", u"alice", u"\u00C9mile", u"\u00D8yvind", u"\u00E9mile",
          u"\u00D7sign", u"\u03A9mega", u"zed"}},
        // No hands below 0 %; 1/3 = 2/6; 1/2 = 2/4 = 4/8 = 5/10.
        {PlayersColumn::Vpip,
         {u"Alice", u"\u00D8yvind", u"10x", u"\u00E9mile", u"alice", u"\u00D7sign", u"9lives",
          u"\u00C9mile", u"zed", u"\u03A9mega"}},
        {PlayersColumn::Pfr,
         {u"Alice", u"\u00D8yvind", u"10x", u"\u00C9mile", u"zed", u"\u00E9mile", u"alice",
          u"\u00D7sign", u"9lives", u"\u03A9mega"}},
        // "–" lowest, "∞" highest; 0.5 = 1/2 and 2.0 = 2/1 = 4/2 exactly.
        {PlayersColumn::Af,
         {u"9lives", u"Alice", u"\u00D7sign", u"\u00E9mile", u"\u03A9mega", u"zed", u"\u00D8yvind",
          u"\u00C9mile", u"10x", u"alice"}},
        {PlayersColumn::Folds,
         {u"\u03A9mega", u"\u00D8yvind", u"9lives", u"\u00E9mile", u"alice", u"Alice", u"10x",
          u"\u00C9mile", u"\u00D7sign", u"zed"}},
        {PlayersColumn::Raises,
         {u"\u00D8yvind", u"\u00D7sign", u"9lives", u"\u00E9mile", u"\u00C9mile", u"alice",
          u"Alice", u"zed", u"\u03A9mega", u"10x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            U16ToUtf8(std::u16string(PlayersColumnTitle(static_cast<std::size_t>(c.column)))));
        PlayersOrder order;
        order.SortBy(c.column, false, table);
        EXPECT_EQ(Names(table, Rows(order)), c.ascending);
        EXPECT_EQ(order.Column(), c.column);
        EXPECT_FALSE(order.Descending());
        order.SortBy(c.column, true, table);
        std::vector<std::u16string> descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(Names(table, Rows(order)), descending);
        EXPECT_TRUE(order.Descending());
    }
    // No column: the last to act first, and reversed the first to act first.
    PlayersOrder order;
    order.SortBy(std::nullopt, false, table);
    std::vector<std::u16string> last;
    for (auto p = players.rbegin(); p != players.rend(); ++p) last.push_back(p->name);
    EXPECT_EQ(Names(table, Rows(order)), last);
    order.SortBy(std::nullopt, true, table);
    std::reverse(last.begin(), last.end());
    EXPECT_EQ(Names(table, Rows(order)), last);
}

// Shares above 100 % (more VPIP hands than hands, as only a test sets them)
// whose whole parts are equal, 3/2, 4/3, 5/3 and 7/2, 10/3, among shares
// below, keep their exact order as players act and move, both ways, and the
// rows followed are found.
TEST(PlayersOrder, SharesAboveAllHandsKeepTheirExactOrderThroughUpdates) {
    const std::uint32_t shares[][2] = {{2, 3}, {3, 4}, {3, 5}, {2, 7}, {3, 10}, {6, 9},
                                       {4, 6}, {1, 1}, {2, 1}, {0, 0}, {5, 0},  {3, 4}};
    for (const bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        Players players;
        for (std::size_t i = 0; i < 60; ++i) {
            const int n =
                players.RecordAction(Name(static_cast<std::uint32_t>(i)), u"calls", u"preflop", 1);
            const auto& s = shares[i % std::size(shares)];
            players.SetHandsForTesting(n, s[0], s[1], 0);
        }
        PlayersOrder order;
        order.SortBy(PlayersColumn::Vpip, descending, players);
        ASSERT_EQ(Rows(order), ModelOrder(players, PlayersColumn::Vpip, descending));
        std::mt19937 rng(5);
        for (int tick = 0; tick < 30; ++tick) {
            // A few players act, and their shares become others of the list
            // (a share set by a test comes with an action, as counting's do).
            for (int a = 0; a < 1 + tick % 7; ++a) {
                const int n = 1 + static_cast<int>(rng() % 60);
                players.RecordAction(players.Record(n).Name, u"folds", u"preflop", 2);
                const auto& s = shares[rng() % std::size(shares)];
                players.SetHandsForTesting(n, s[0], s[1], 0);
            }
            const std::vector<int> followed = {order.RecordAt(0), order.RecordAt(30)};
            order.Follow(followed);
            ASSERT_TRUE(order.Update(players));
            const std::vector<int> after = Rows(order);
            ASSERT_EQ(after, ModelOrder(players, PlayersColumn::Vpip, descending))
                << "tick " << tick;
            for (std::size_t f = 0; f < followed.size(); ++f) {
                const auto at = std::find(after.begin(), after.end(), followed[f]);
                ASSERT_EQ(order.FollowedRows()[f], std::optional<std::size_t>(at - after.begin()));
            }
        }
    }
}

// The rows of given records, top down, and of one; records not in the order
// are left out. A table emptied since is sorted again whole.
TEST(PlayersOrder, RowsOfRecordsAndATableEmptiedSince) {
    Players players;
    for (const char16_t* name : {u"Ann", u"Bob", u"Cy", u"Dee"})
        players.RecordAction(name, u"calls", u"preflop", 1);
    PlayersOrder order;
    order.SortBy(std::nullopt, false, players);  // Dee, Cy, Bob, Ann
    EXPECT_EQ(order.RowsOf({1, 4, 9, 0, 2}), (std::vector<std::size_t>{0, 2, 3}));
    EXPECT_EQ(order.RowsOf({}), std::vector<std::size_t>{});
    EXPECT_EQ(order.RowOf(3), 1u);
    EXPECT_EQ(order.RowOf(0), std::nullopt);
    EXPECT_EQ(order.RowOf(5), std::nullopt);

    players = Players();
    players.RecordAction(u"Eve", u"folds", u"preflop", 2);
    const std::optional<RowRange> touched = order.Update(players);
    ASSERT_TRUE(touched);
    EXPECT_EQ(touched->first, 0u);
    EXPECT_EQ(Rows(order), (std::vector<int>{1}));
    EXPECT_TRUE(order.UpToDate(players));
}

}  // namespace
}  // namespace kibbo
