// A player's rates as a window shows them: VPIP and PFR as whole percentages
// of the hands they took part in, and the aggression after the flop (AF) to
// one decimal. Rounding is exact, in whole numbers, and halves go up: 12.5 %
// shows "13%", an AF of 2.25 "2.3".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "stats/Players.h"

namespace kibbo {

// The text of no rate: "–" (an en dash).
inline constexpr std::u16string_view kNoRate = u"\u2013";
// The aggression of bets or raises without a call: "∞".
inline constexpr std::u16string_view kEndlessRate = u"\u221E";

// `part` of `hands` as a whole percentage, halves up ("25%"); kNoRate while
// hands is 0.
std::u16string PercentOfHands(std::uint32_t part, std::uint32_t hands);

// betsAndRaises / calls to one decimal, halves up ("2.3"); kNoRate when both
// are 0, kEndlessRate when only calls is.
std::u16string AggressionText(std::uint64_t betsAndRaises, std::uint64_t calls);

// A player's bets and raises on the flop, turn and river together, and their
// calls there.
std::uint64_t PostflopBetsAndRaises(const PlayerStats& p);
std::uint64_t PostflopCalls(const PlayerStats& p);

// The three rates of a player.
std::u16string VpipText(const PlayerStats& p);
std::u16string PfrText(const PlayerStats& p);
std::u16string AggressionText(const PlayerStats& p);

}  // namespace kibbo
