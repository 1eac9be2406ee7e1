// What the players window's rows are compared by: a name by the Player
// column's rule, and for every other order a player's key, a 64-bit code that
// ranks like the column's value with the player's last action beside it, so
// that two rows compare by a few integer comparisons of their keys alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "stats/Players.h"

namespace kibbo {

enum class PlayersColumn : std::uint8_t;

// A name's character as the Player order and type-to-find compare it: the
// capitals A to Z and the Latin-1 ones (U+00C0 to U+00DE, less the sign
// U+00D7) as their small letters, every other character as it is.
char16_t FoldedLetter(char16_t c);

// Negative, 0 or positive as name a sorts before, with or after name b: by
// their folded letters (a name that begins another first), then exactly.
int CompareNames(std::u16string_view a, std::u16string_view b);

// Where a player stands in an order by a number: code ranks exactly as the
// column's value, below kInexactCode; codes from kInexactCode up (only a share
// above 100 %, more VPIP or PFR hands than hands, which counting never gives)
// rank like the value but may be equal for two values, which the fraction
// num / den then tells apart.
struct PlayersSortKey {
    std::uint64_t code = 0;
    std::uint64_t last = 0;  // the player's last action
};
inline constexpr std::uint64_t kInexactCode = 0xFFFF'FFFF'0000'0001u;

// A player's key by a column, with the value as the fraction num / den that
// the key's code stands for (whole numbers over 1). No column (the last to
// act first): code 0 for all.
struct PlayersKey {
    PlayersSortKey sort;
    std::uint32_t num = 0, den = 1;
};
PlayersKey PlayersKeyOf(std::optional<PlayersColumn> column, const PlayerStats& p);

// -1, 0 or 1 as num / den of a is below, equal to or above b's (both above
// 1, as the codes from kInexactCode up stand for).
int CompareInexact(const PlayersKey& a, const PlayersKey& b);

// Two keys' order as far as their codes and last actions tell it, without a
// branch: whether a goes above b in ascending order (by the code, then the
// last to act first), decided unless the codes are equal from kInexactCode
// up or the codes and the last actions are both equal (CompareKeys then
// decides). Descending, b goes above a where a goes above b.
struct QuickOrder {
    bool above;
    bool decided;
};
inline QuickOrder QuickOrderOf(const PlayersSortKey& a, const PlayersSortKey& b) {
    const bool sameCode = a.code == b.code;
    return {static_cast<bool>((a.code < b.code) | (sameCode & (a.last > b.last))),
            !(sameCode & ((a.code >= kInexactCode) | (a.last == b.last)))};
}

// Negative, 0 or positive as the player of record x (key a) goes above, with
// or below the player of record y (key b) in ascending order: by the code,
// then the last to act first, then the lower record number. exactA() and
// exactB() give the two players' PlayersKey, called only for equal codes from
// kInexactCode up.
template <class ExactA, class ExactB>
int CompareKeys(const PlayersSortKey& a, int x, const PlayersSortKey& b, int y, ExactA&& exactA,
                ExactB&& exactB) {
    const auto sign = [](auto u, auto v) {
        return static_cast<int>(u > v) - static_cast<int>(u < v);
    };
    int byValue = sign(a.code, b.code);
    if (byValue == 0 && a.code >= kInexactCode) byValue = CompareInexact(exactA(), exactB());
    // Each sign below counts only where those before it are 0.
    return 4 * byValue + 2 * sign(b.last, a.last) + sign(x, y);
}

}  // namespace kibbo
