// Cards of the 52-card deck, their names, and the 169 starting-hand classes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kibbo::rank {

// A card is 4 * rank + suit: rank 0 is a deuce, 12 an ace; suits are c d h s.
using Card = std::uint8_t;

inline constexpr int kRanks = 13;
inline constexpr int kSuits = 4;
inline constexpr int kDeckSize = 52;
inline constexpr int kHoleCombos = 1326;  // two-card hands from one deck
inline constexpr int kClasses = 169;      // starting hands up to suit symmetry

constexpr int RankOf(Card c) { return c >> 2; }
constexpr int SuitOf(Card c) { return c & 3; }
constexpr Card MakeCard(int rank, int suit) { return static_cast<Card>(rank * 4 + suit); }

inline constexpr std::string_view kRankChars = "23456789TJQKA";
inline constexpr std::string_view kSuitChars = "cdhs";

// "As", "Td", "2c". Throws std::invalid_argument for anything else.
Card ParseCard(std::string_view text);
// Cards separated by blanks: "Ah Kd 7c".
std::vector<Card> ParseCards(std::string_view text);
std::string CardName(Card c);

// A starting-hand class. Its index is the cell of the 13 x 13 chart with the
// ace at row and column 0: a pair on the diagonal, a suited hand above it
// (row = higher rank), an unsuited hand below it (row = lower rank).
struct HandClass {
    int high = 0;  // rank of the higher card (equal to low for a pair)
    int low = 0;
    bool suited = false;

    int Row() const { return 12 - (suited ? high : low); }
    int Column() const { return 12 - (suited ? low : high); }
    int Index() const { return Row() * kRanks + Column(); }
    bool IsPair() const { return high == low; }
    // Number of two-card combinations in the class: 6, 4 or 12.
    int Combos() const { return IsPair() ? 6 : (suited ? 4 : 12); }
    // "AA", "AKs", "AK": higher rank first, unsuited hands without a mark.
    std::string Name() const;

    static HandClass FromIndex(int index);
    static HandClass Of(Card a, Card b);
    // Accepts the names above (either rank order) and "AKo" for unsuited.
    // Throws std::invalid_argument.
    static HandClass Parse(std::string_view name);
};

// The 1326 two-card hands, each as its two cards (lower card first), in a
// fixed order; combo index i is its position here.
const std::array<std::array<Card, 2>, kHoleCombos>& HoleCombos();
int ComboIndex(Card a, Card b);

}  // namespace kibbo::rank
