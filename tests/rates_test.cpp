// The rates as a window shows them: VPIP and PFR as whole percentages of the
// hands, the aggression after the flop to one decimal, halves rounded up,
// and the signs for no rate and for bets without calls.
#include "stats/Rates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "text/Utf.h"

namespace kibbo {
namespace {

constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

TEST(Rates, PercentOfHandsRoundsHalvesUp) {
    struct Case {
        std::uint32_t part, hands;
        std::u16string text;
    };
    const Case cases[] = {
        {0, 0, u"\u2013"},
        {5, 0, u"\u2013"},
        {0, 1, u"0%"},
        {1, 1, u"100%"},
        {1, 4, u"25%"},
        {1, 3, u"33%"},       // 33.33
        {2, 3, u"67%"},       // 66.67
        {1, 6, u"17%"},       // 16.67
        {1, 8, u"13%"},       // 12.5 (printf's "%.0f" gives 12)
        {3, 8, u"38%"},       // 37.5
        {1, 16, u"6%"},       // 6.25
        {1, 40, u"3%"},       // 2.5
        {1, 200, u"1%"},      // 0.5
        {1, 201, u"0%"},      // 0.4975
        {199, 200, u"100%"},  // 99.5
        {397, 400, u"99%"},   // 99.25
        {3, 2, u"150%"},      // more than the hands: only a test seam sets that
        // At the counters' limit, where a product in 32 bits would overflow.
        {kMax, kMax, u"100%"},
        {kMax / 2, kMax, u"50%"},  // 49.99999998
        {1, kMax, u"0%"},
        {21474836, kMax, u"0%"},           // 0.49999999
        {21474837, kMax, u"1%"},           // 0.50000001
        {kMax - 21474836, kMax, u"100%"},  // 99.50000001
        {kMax - 21474837, kMax, u"99%"},   // 99.49999999
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U16ToUtf8(PercentOfHands(c.part, c.hands)), U16ToUtf8(c.text))
            << c.part << " of " << c.hands;
    }
}

TEST(Rates, AggressionToOneDecimalHalvesUp) {
    struct Case {
        std::uint64_t betsAndRaises, calls;
        std::u16string text;
    };
    const Case cases[] = {
        {0, 0, u"\u2013"},         // none of them
        {1, 0, u"\u221E"},         // no call
        {7, 0, u"\u221E"},         // no call
        {0, 1, u"0.0"},            // 0
        {1, 1, u"1.0"},            // 1
        {2, 1, u"2.0"},            // 2
        {5, 2, u"2.5"},            // 2.5
        {9, 4, u"2.3"},            // 2.25
        {7, 3, u"2.3"},            // 2.333
        {8, 3, u"2.7"},            // 2.667
        {1, 8, u"0.1"},            // 0.125
        {3, 8, u"0.4"},            // 0.375
        {1, 20, u"0.1"},           // 0.05
        {1, 21, u"0.0"},           // 0.0476
        {1, 40, u"0.0"},           // 0.025
        {3, 40, u"0.1"},           // 0.075
        {17, 20, u"0.9"},          // 0.85, not exact in binary
        {19, 20, u"1.0"},          // 0.95
        {199, 20, u"10.0"},        // 9.95
        {123, 1, u"123.0"},        // 123
        {196602, 1, u"196602.0"},  // every counter after the flop at its limit
        {196602, 98301, u"2.0"},   // all of them at it
        {1, 98301, u"0.0"},        // 0.00001
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U16ToUtf8(AggressionText(c.betsAndRaises, c.calls)), U16ToUtf8(c.text))
            << c.betsAndRaises << " / " << c.calls;
    }
}

// A player's three rates come from their hands and from their bets, raises
// and calls on the flop, turn and river: nothing before the flop, no checks
// or folds.
TEST(Rates, APlayersRatesComeFromTheirRecord) {
    struct Case {
        const char* name;
        PlayerStats player;
        const char16_t *vpip, *pfr, *af;
    };
    auto with = [](auto set) {
        PlayerStats p;
        set(p);
        return p;
    };
    const Case cases[] = {
        {"nothing yet", PlayerStats{}, u"\u2013", u"\u2013", u"\u2013"},
        {"only before the flop and only checks and folds after it", with([](PlayerStats& p) {
             p.Hands = 4;
             p.VpipHands = 1;
             p.PreflopRaises = 9;
             p.PreflopBets = 2;
             p.PreflopCalls = 5;
             p.FlopChecks = 3;
             p.TurnFolds = 2;
             p.RiverChecks = 1;
         }),
         u"25%", u"0%", u"\u2013"},
        {"bets and raises on every street, calls on two", with([](PlayerStats& p) {
             p.Hands = 8;
             p.VpipHands = 3;
             p.PfrHands = 1;
             p.FlopBets = 2;
             p.FlopRaises = 1;
             p.TurnBets = 1;
             p.TurnRaises = 1;
             p.RiverBets = 1;
             p.RiverRaises = 3;
             p.FlopCalls = 1;
             p.RiverCalls = 3;
             p.PreflopCalls = 30;
         }),
         u"38%", u"13%", u"2.3"},  // 9 / 4
        {"a turn call alone", with([](PlayerStats& p) {
             p.Hands = 3;
             p.VpipHands = 3;
             p.PfrHands = 2;
             p.TurnCalls = 1;
         }),
         u"100%", u"67%", u"0.0"},
        {"a river raise without a call", with([](PlayerStats& p) {
             p.Hands = 1;
             p.RiverRaises = 1;
         }),
         u"0%", u"0%", u"\u221E"},
        {"every counter at its limit", with([](PlayerStats& p) {
             for (std::int16_t* c :
                  {&p.PreflopCalls, &p.PreflopRaises, &p.PreflopBets, &p.FlopCalls, &p.FlopRaises,
                   &p.FlopBets, &p.TurnCalls, &p.TurnRaises, &p.TurnBets, &p.RiverCalls,
                   &p.RiverRaises, &p.RiverBets}) {
                 *c = 32767;
             }
             p.Hands = kMax;
             p.VpipHands = kMax;
             p.PfrHands = kMax / 3;
         }),
         u"100%", u"33%", u"2.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(U16ToUtf8(VpipText(c.player)), U16ToUtf8(c.vpip));
        EXPECT_EQ(U16ToUtf8(PfrText(c.player)), U16ToUtf8(c.pfr));
        EXPECT_EQ(U16ToUtf8(AggressionText(c.player)), U16ToUtf8(c.af));
    }
}

}  // namespace
}  // namespace kibbo
