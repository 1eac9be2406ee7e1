// The players window's columns and what its cells say: each column's title,
// the text of a player's cell in it, and the text that Copy puts on the
// clipboard for some players.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stats/Players.h"

namespace kibbo {

// The list's columns, left to right.
enum class PlayersColumn : std::uint8_t {
    Player,
    Table,
    Hands,
    Vpip,
    Pfr,
    Af,
    Folds,
    Checks,
    Calls,
    Bets,
    Raises
};
inline constexpr std::size_t kPlayersColumns = 11;

// The header text of a column ("Player", "Table", "Hands", "VPIP", "PFR",
// "AF", "Folds", "Checks", "Calls", "Bets", "Raises"); empty past the last.
std::u16string_view PlayersColumnTitle(std::size_t column);

// The text of player p's cell in a column: the name as it is; the number of
// the table they acted at last (empty for none); the hands; the rates as
// stats/Rates.h writes them; the preflop folds, checks, calls, bets and
// raises. Empty past the last column.
std::u16string PlayersCellText(const PlayerStats& p, std::size_t column);

// The copied text of the given players, in that order: a header row of the
// columns' titles, then a row a player, the cells as the list shows them,
// separated by tabs, and CR LF after every row, the last too. A tab, CR or
// LF inside a name becomes a blank, so that every row stays one row of
// eleven cells.
std::u16string PlayersCopiedText(const Players& players, const std::vector<int>& records);

}  // namespace kibbo
