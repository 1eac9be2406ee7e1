// The players window's sort keys: a column's 64-bit code ranks players
// exactly as the rule ranks their values (compared here by exact
// cross-multiplication), at the edges of the codes' ranges too: shares of
// the largest hand counts that differ by the least, 0 and 100 %, shares
// above 100 % whose codes are equal, the aggression factor at its largest
// terms; and the quick comparison of two keys agrees with the whole one
// wherever it decides.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "app/PlayersCells.h"
#include "app/PlayersSortKey.h"

namespace kibbo {
namespace {

constexpr std::uint32_t kMax = 4294967295u;

int Sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// A fraction's rank from the rule: no rate (n / 0 with n = 0) lowest, the
// fractions by their exact values, n / 0 with n > 0 highest.
int ModelCompare(std::uint64_t na, std::uint64_t da, std::uint64_t nb, std::uint64_t db) {
    const auto rank = [](std::uint64_t n, std::uint64_t d) {
        return d != 0 ? 1 : (n == 0 ? 0 : 2);
    };
    if (rank(na, da) != rank(nb, db) || rank(na, da) != 1) return Sign(rank(na, da) - rank(nb, db));
    const unsigned __int128 left = static_cast<unsigned __int128>(na) * db;
    const unsigned __int128 right = static_cast<unsigned __int128>(nb) * da;
    return left < right ? -1 : (left > right ? 1 : 0);
}

// The keys' comparison of two players' values alone (same last action, same
// record, so that only the value can tell them apart).
int KeyCompare(const PlayersKey& a, const PlayersKey& b) {
    return Sign(CompareKeys(
        a.sort, 1, b.sort, 1, [&]() -> const PlayersKey& { return a; },
        [&]() -> const PlayersKey& { return b; }));
}

PlayerStats WithHands(std::uint32_t hands, std::uint32_t vpip) {
    PlayerStats p;
    p.Hands = hands;
    p.VpipHands = vpip;
    return p;
}

PlayerStats WithAggression(int betsAndRaises, int calls) {
    PlayerStats p;
    // Spread over the streets' counters, each at most 32767.
    std::int16_t* const raising[] = {&p.FlopBets,   &p.FlopRaises, &p.TurnBets,
                                     &p.TurnRaises, &p.RiverBets,  &p.RiverRaises};
    std::int16_t* const calling[] = {&p.FlopCalls, &p.TurnCalls, &p.RiverCalls};
    for (std::int16_t* c : raising) {
        *c = static_cast<std::int16_t>(std::min(betsAndRaises, 32767));
        betsAndRaises -= *c;
    }
    for (std::int16_t* c : calling) {
        *c = static_cast<std::int16_t>(std::min(calls, 32767));
        calls -= *c;
    }
    return p;
}

TEST(PlayersSortKey, SharesRankAsTheirExactValues) {
    // hands, VPIP hands.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> shares = {
        {0, 0},
        {0, 5},  // no hands, whatever the count
        {1, 0},
        {kMax, 0},
        {kMax, 1},
        {kMax - 1, 1},
        {kMax, kMax - 1},
        {kMax - 1, kMax - 2},
        {kMax, kMax - 2},
        {kMax - 1, kMax - 3},
        {2, 1},
        {4, 2},
        {kMax - 1, (kMax - 1) / 2},
        {3, 1},
        {6, 2},
        {1, 1},
        {kMax, kMax},
        // Above 100 %: codes equal for 3/2, 4/3, 5/3, and for 7/2, 10/3.
        {2, 3},
        {3, 4},
        {3, 5},
        {2, 7},
        {3, 10},
        {1, kMax},
        {2, kMax},
        {kMax - 1, kMax},
    };
    for (const auto& [ha, va] : shares) {
        for (const auto& [hb, vb] : shares) {
            const PlayersKey a = PlayersKeyOf(PlayersColumn::Vpip, WithHands(ha, va));
            const PlayersKey b = PlayersKeyOf(PlayersColumn::Vpip, WithHands(hb, vb));
            // No hands counts as 0 / 0 whatever the VPIP hands say.
            const int expected = ModelCompare(ha == 0 ? 0 : va, ha, hb == 0 ? 0 : vb, hb);
            EXPECT_EQ(KeyCompare(a, b), expected)
                << va << "/" << ha << " against " << vb << "/" << hb;
        }
    }
}

TEST(PlayersSortKey, RandomSharesOfLargeCountsRankAsTheirExactValues) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Near the top of the counts, where shares differ by the least, and
        // now and then above 100 %.
        const auto hands = [&] { return static_cast<std::uint32_t>(kMax - rng() % 1000); };
        const std::uint32_t ha = hands(),
                            hb = i % 2 == 0 ? ha - static_cast<std::uint32_t>(rng() % 3) : hands();
        const auto part = [&](std::uint32_t h) {
            return i % 10 == 0 ? static_cast<std::uint32_t>(rng())
                               : static_cast<std::uint32_t>(rng() % (std::uint64_t{h} + 1));
        };
        const std::uint32_t va = part(ha), vb = part(hb);
        const PlayersKey a = PlayersKeyOf(PlayersColumn::Pfr, [&] {
            PlayerStats p;
            p.Hands = ha;
            p.PfrHands = va;
            return p;
        }());
        const PlayersKey b = PlayersKeyOf(PlayersColumn::Pfr, [&] {
            PlayerStats p;
            p.Hands = hb;
            p.PfrHands = vb;
            return p;
        }());
        ASSERT_EQ(KeyCompare(a, b), ModelCompare(va, ha, vb, hb))
            << va << "/" << ha << " against " << vb << "/" << hb;
    }
}

TEST(PlayersSortKey, AggressionRanksAsItsExactRatioAtItsLargestTerms) {
    constexpr int kBets = 6 * 32767, kCalls = 3 * 32767;
    // Bets and raises, calls.
    const std::vector<std::pair<int, int>> ratios = {
        {0, 0},
        {0, 1},
        {0, kCalls},
        {1, kCalls},
        {1, kCalls - 1},
        {2, kCalls},
        {kCalls - 1, kCalls},
        {kCalls - 2, kCalls - 1},
        {1, 1},
        {kCalls, kCalls},
        {2, 1},
        {kBets, kCalls},
        {kBets - 1, kCalls},
        {kBets, kCalls - 1},
        {kBets, 1},
        {kBets - 1, 1},
        {1, 0},
        {kBets, 0},
    };
    for (const auto& [ba, ca] : ratios) {
        for (const auto& [bb, cb] : ratios) {
            const PlayersKey a = PlayersKeyOf(PlayersColumn::Af, WithAggression(ba, ca));
            const PlayersKey b = PlayersKeyOf(PlayersColumn::Af, WithAggression(bb, cb));
            EXPECT_EQ(KeyCompare(a, b),
                      ModelCompare(static_cast<std::uint64_t>(ba), static_cast<std::uint64_t>(ca),
                                   static_cast<std::uint64_t>(bb), static_cast<std::uint64_t>(cb)))
                << ba << "/" << ca << " against " << bb << "/" << cb;
        }
    }
}

TEST(PlayersSortKey, TheQuickOrderAgreesWithTheWholeComparisonWhereItDecides) {
    // Keys of few values and last actions, so that equal codes and equal
    // last actions come up, with codes from kInexactCode up among them.
    std::vector<PlayersKey> keys;
    for (std::uint32_t hands : {0u, 2u, 3u}) {
        for (std::uint32_t vpip : {0u, 1u, 2u, 4u, 5u}) {
            for (std::uint64_t last : {0u, 7u, 9u}) {
                PlayerStats p = WithHands(hands, vpip);
                p.LastAction = last;
                keys.push_back(PlayersKeyOf(PlayersColumn::Vpip, p));
            }
        }
    }
    int undecided = 0;
    for (std::size_t x = 0; x < keys.size(); ++x) {
        for (std::size_t y = 0; y < keys.size(); ++y) {
            const PlayersKey& a = keys[x];
            const PlayersKey& b = keys[y];
            const int whole = CompareKeys(
                a.sort, static_cast<int>(x), b.sort, static_cast<int>(y),
                [&]() -> const PlayersKey& { return a; }, [&]() -> const PlayersKey& { return b; });
            const QuickOrder quick = QuickOrderOf(a.sort, b.sort);
            if (!quick.decided) {
                ++undecided;
                continue;
            }
            EXPECT_EQ(quick.above, whole < 0) << x << " against " << y;
        }
    }
    // The cases left to the whole comparison came up.
    EXPECT_GT(undecided, 0);
}

}  // namespace
}  // namespace kibbo
