#include "app/PlayersSortKey.h"

#include <algorithm>
#include <limits>

#include "app/PlayersCells.h"
#include "stats/Rates.h"

namespace kibbo {
namespace {

template <class T>
int Sign(T a, T b) {
    return static_cast<int>(a > b) - static_cast<int>(a < b);
}

// A share's code, part / hands as an exact rank: no hands 0 (lowest), 0 %
// 1, a share p / q between 0 and 1 floor(p / q x 2^64), which lies in
// [2^32, 2^64 - 2^32) and differs for any two different shares (with q below
// 2^32 they differ by more than 2^-64), 100 % 2^64 - 2^32, and a share above
// that 2^64 - 2^32 plus its whole part: from kInexactCode up, where equal
// codes may stand for different shares.
std::uint64_t ShareCode(std::uint32_t part, std::uint32_t hands) {
    constexpr std::uint64_t kWhole = 0xFFFF'FFFF'0000'0000u;
    static_assert(kWhole + 1 == kInexactCode);
    if (hands == 0) return 0;
    if (part == 0) return 1;
    if (part == hands) return kWhole;
    if (part > hands) return kWhole + part / hands;  // at most 2^32 - 1 over it
    // Long division by 32 bits at a time: part x 2^64 / hands.
    const std::uint64_t upper = (std::uint64_t{part} << 32) / hands;
    const std::uint64_t rest = (std::uint64_t{part} << 32) % hands;
    return (upper << 32) | ((rest << 32) / hands);
}

// The aggression factor's code: no rate 0 (lowest), bets without calls 2^63
// (highest), and a ratio b / c 1 + floor(b / c x 2^34): exact, as b stays
// below 2^18 and c below 2^17, so that two different ratios differ by more
// than 2^-34.
std::uint64_t RatioCode(std::uint32_t betsAndRaises, std::uint32_t calls) {
    constexpr std::uint32_t kMaxCounter = std::numeric_limits<std::int16_t>::max();
    static_assert(6 * kMaxCounter < (1u << 18) && 3 * kMaxCounter < (1u << 17));
    if (calls == 0) return betsAndRaises == 0 ? 0 : std::uint64_t{1} << 63;
    return 1 + (std::uint64_t{betsAndRaises} << 34) / calls;
}

}  // namespace

char16_t FoldedLetter(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7') return static_cast<char16_t>(c + 32);
    return c;
}

int CompareNames(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (const int c = Sign(FoldedLetter(a[i]), FoldedLetter(b[i])); c != 0) return c;
    }
    if (const int c = Sign(a.size(), b.size()); c != 0) return c;
    return a.compare(b);
}

PlayersKey PlayersKeyOf(std::optional<PlayersColumn> column, const PlayerStats& p) {
    PlayersKey key;
    key.sort.last = p.LastAction;
    const auto whole = [&key](std::uint32_t value) {
        key.num = value;
        key.den = 1;
        key.sort.code = value;
    };
    const auto share = [&key](std::uint32_t part, std::uint32_t hands) {
        key.num = hands == 0 ? 0 : part;
        key.den = hands;
        key.sort.code = ShareCode(part, hands);
    };
    if (!column) return key;
    switch (*column) {
        case PlayersColumn::Player:
            break;  // by name
        case PlayersColumn::Table:
            whole(p.LastTable);
            break;
        case PlayersColumn::Hands:
            whole(p.Hands);
            break;
        case PlayersColumn::Vpip:
            share(p.VpipHands, p.Hands);
            break;
        case PlayersColumn::Pfr:
            share(p.PfrHands, p.Hands);
            break;
        case PlayersColumn::Af:
            // At most 6 x 32767 and 3 x 32767.
            key.num = static_cast<std::uint32_t>(PostflopBetsAndRaises(p));
            key.den = static_cast<std::uint32_t>(PostflopCalls(p));
            key.sort.code = RatioCode(key.num, key.den);
            break;
        case PlayersColumn::Folds:
            whole(static_cast<std::uint32_t>(p.PreflopFolds));
            break;
        case PlayersColumn::Checks:
            whole(static_cast<std::uint32_t>(p.PreflopChecks));
            break;
        case PlayersColumn::Calls:
            whole(static_cast<std::uint32_t>(p.PreflopCalls));
            break;
        case PlayersColumn::Bets:
            whole(static_cast<std::uint32_t>(p.PreflopBets));
            break;
        case PlayersColumn::Raises:
            whole(static_cast<std::uint32_t>(p.PreflopRaises));
            break;
    }
    return key;
}

int CompareInexact(const PlayersKey& a, const PlayersKey& b) {
    // Each product below 2^64.
    return Sign(std::uint64_t{a.num} * b.den, std::uint64_t{b.num} * a.den);
}

}  // namespace kibbo
