// Poker hand evaluation for five, six and seven cards.
//
// A hand's value is a number from 1 (seven-five high, the weakest five-card
// hand) up to the royal flush; a higher value wins, equal values tie. Every
// card has a key, and the key of a hand is the sum of its cards' keys, so a
// board's key can be computed once and extended by each pair of hole cards.
//
// The key holds a rank key: the sum of a constant per rank, chosen so that
// every multiset of five, six or seven ranks (at most four of a rank) sums to
// a different number for each size. Without a flush the value depends only
// on the ranks and is read from a table by the rank key: the rank key's high
// bits pick a row, whose start in the table is added to it (rows overlap
// where their filled cells do not clash), with no hash arithmetic at all.
// The key also holds a field per suit that starts biased, so that a single
// mask on a seven-card key tells whether it holds a flush; the flush suit's
// ranks, a bit per card, then index a table of flush values.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "Cards.h"

namespace kibbo::rank {

using HandValue = std::uint16_t;

enum class Category : std::uint8_t {
    kHighCard,
    kOnePair,
    kTwoPair,
    kThreeOfAKind,
    kStraight,
    kFlush,
    kFullHouse,
    kFourOfAKind,
    kStraightFlush,
};
inline constexpr int kCategories = 9;
const char* CategoryName(Category c);

// The constant of each rank in the rank key, from the deuce up. The
// constants are those found by tools/rank/find_rank_keys.cpp, each the
// smallest above the previous one that keeps multisets of the same size
// apart (the smaller they are, the fewer the rows of the tables), and they
// are given to the ranks from the ace down. Loops over cards in card order
// vary the highest cards fastest; with the smallest constants, the keys of
// such a run stay within a row or two of the tables, and in the cache.
inline constexpr std::array<std::uint32_t, kRanks> kRankKeys = {
    1479181, 636345, 262349, 83661, 22854, 8698, 2031, 453, 98, 22, 5, 1, 0};
inline constexpr std::uint32_t kLargestRankKey = kRankKeys[0];

// Sum of the keys of distinct cards.
struct HandKey {
    // bits 0-31: the rank key; bits 32-63: a byte per suit, 2 for each card
    // of the suit and 1 for every card, so a seven-card hand has a flush in
    // suit s exactly when bit 4 of byte s is set (7 + 2 * 5 = 17 > 16 > 15).
    std::uint64_t counts = 0;
    std::uint64_t cards = 0;  // bit 16 * suit + rank for every card

    friend HandKey operator+(HandKey a, HandKey b) {
        return {a.counts + b.counts, a.cards + b.cards};
    }
    HandKey& operator+=(HandKey b) { return *this = *this + b; }
};

// The flush bits of a seven-card key, and what every card adds to each suit.
inline constexpr std::uint64_t kFlushBits = std::uint64_t{0x10101010} << 32;
inline constexpr std::uint64_t kEverySuit = std::uint64_t{0x01010101} << 32;

// The key of every card.
inline constexpr std::array<HandKey, kDeckSize> kCardKeys = [] {
    std::array<HandKey, kDeckSize> keys{};
    for (int c = 0; c < kDeckSize; ++c) {
        keys[c] = {kRankKeys[c / 4] + kEverySuit + (std::uint64_t{2} << (32 + 8 * (c % 4))),
                   std::uint64_t{1} << (16 * (c % 4) + c / 4)};
    }
    return keys;
}();

// The counts half of every card's key.
inline constexpr std::array<std::uint64_t, kDeckSize> kCardCounts = [] {
    std::array<std::uint64_t, kDeckSize> counts{};
    for (int c = 0; c < kDeckSize; ++c) counts[c] = kCardKeys[c].counts;
    return counts;
}();

// Straightforward evaluation of exactly five cards, independent of the
// tables: category in bits 20-23, then up to five ranks, most important
// first, in the nibbles below. Codes compare like the hands.
std::uint32_t ReferenceCode(std::span<const Card, 5> cards);
// The same for five ranks, with or without a flush.
std::uint32_t ReferenceCodeOfRanks(std::span<const int, 5> ranks, bool flush);
// Calls f(counts) for every way of spreading n cards over the 13 ranks
// with at most four of a rank.
void ForEachRankCount(int n, const std::function<void(const std::array<int, kRanks>&)>& f);
// The reference codes of every five-card hand, sorted, each once: a hand's
// value is its code's place in this list, counted from 1.
std::vector<std::uint32_t> AllFiveCardCodes();
HandValue ValueOfCodeIn(const std::vector<std::uint32_t>& codes, std::uint32_t code);

// Hand values by rank key, for the rank multisets of one size: row
// r = key >> kRowBits starts at table index rowStart[r] + (r << kRowBits),
// and rowStart holds that start less the row's first key, so that the index
// is a single sum. Rows are placed first-fit, fullest first, where each of
// their filled cells meets an empty cell, searching from where the previous
// row of as many cells went.
class RankTable {
public:
    static constexpr int kRowBits = 10;

    // keys: distinct rank keys; values in the same order. Any key up to
    // maxKey can be looked up (and gives some value): sums of cards that
    // are not distinct, which callers evaluate and then discard, stay in
    // the table.
    RankTable(const std::vector<std::uint32_t>& keys, const std::vector<HandValue>& values,
              std::uint32_t maxKey);
    HandValue Lookup(std::uint32_t key) const {
        return values_[static_cast<std::uint32_t>(rowStart_[key >> kRowBits] + key)];
    }
    std::size_t Bytes() const {
        return rowStart_.size() * sizeof(std::uint32_t) + values_.size() * sizeof(HandValue);
    }
    std::size_t Rows() const { return rowStart_.size(); }
    std::size_t Slots() const { return values_.size(); }
    std::uint32_t RowStart(std::size_t row) const { return rowStart_[row]; }
    HandValue Slot(std::size_t i) const { return values_[i]; }

private:
    std::vector<std::uint32_t> rowStart_;
    std::vector<HandValue> values_;
};

class Evaluator {
public:
    // The one evaluator, whose tables are built on first use.
    static const Evaluator& Get();

    // The tables, as Get() builds them (some tens of milliseconds).
    struct Tables {
        std::vector<std::uint32_t> codes;  // sorted distinct reference codes; value = index + 1
        std::vector<HandValue> flush;      // by the 13-bit ranks of a suit with 5 to 7 cards
        RankTable five, six, seven;
    };
    static Tables BuildTables();

    static HandKey KeyOf(Card c) { return kCardKeys[c]; }
    static HandKey KeyOf(std::span<const Card> cards) {
        HandKey k;
        for (Card c : cards) k += KeyOf(c);
        return k;
    }

    // Value of the seven distinct cards whose keys were summed into key.
    HandValue Evaluate7(HandKey key) const {
        if (key.counts & kFlushBits) [[unlikely]]
            return FlushValue(key.counts, key.cards);
        return NoFlushValue(key.counts);
    }
    // Value of seven distinct cards. Only the counts half of their keys is
    // summed, from a table of eight-byte entries (an addition with a load
    // each); the ranks of a flush suit are gathered from the cards, for the
    // few hands that hold one.
    HandValue Evaluate7(std::span<const Card, 7> cards) const {
        const auto& k = kCardCounts;
        const std::uint64_t counts = ((k[cards[0]] + k[cards[1]]) + (k[cards[2]] + k[cards[3]])) +
                                     ((k[cards[4]] + k[cards[5]]) + k[cards[6]]);
        if (counts & kFlushBits) [[unlikely]]
            return FlushValueOfCards(counts, cards);
        return NoFlushValue(counts);
    }
    // The key of seven cards: both halves of the keys added at once, in a
    // tree, so that the additions do not wait on each other.
    static HandKey KeyOf7(std::span<const Card, 7> cards) {
        using Pair = std::uint64_t __attribute__((vector_size(16)));
        auto at = [&](int i) {
            Pair p;
            std::memcpy(&p, &kCardKeys[cards[i]], sizeof p);
            return p;
        };
        const Pair sum = ((at(0) + at(1)) + (at(2) + at(3))) + ((at(4) + at(5)) + at(6));
        return HandKey{sum[0], sum[1]};
    }
    // Five, six or seven distinct cards.
    HandValue Evaluate(std::span<const Card> cards) const;

    Category CategoryOf(HandValue v) const {
        return static_cast<Category>(tables_.codes[v - 1] >> 20);
    }
    // Value of a five-card reference code.
    HandValue ValueOfCode(std::uint32_t code) const;
    // Number of distinct five-card hand values; the best value.
    int DistinctValues() const { return static_cast<int>(tables_.codes.size()); }

    // The seven-card table: rows, and cells (what the packing of its rows
    // yields, checked when it is built).
    static constexpr std::size_t kSevenRows = ((7 * kLargestRankKey) >> RankTable::kRowBits) + 1;
    static constexpr std::size_t kSevenSlots = 115872;
    // Bytes of the tables that seven-card evaluations read.
    static constexpr std::size_t kTableBytes =
        sizeof(std::uint32_t) * kSevenRows + sizeof(HandValue) * (kSevenSlots + (1 << kRanks));

private:
    Evaluator();

    static HandValue NoFlushValue(std::uint64_t counts) {
        const auto k = static_cast<std::uint32_t>(counts);
        return sevenValues_[static_cast<std::uint32_t>(sevenRowStart_[k >> RankTable::kRowBits] +
                                                       k)];
    }
    // Value of a key (its two halves) with the flush bit of one suit set:
    // that suit's ranks. The flush bits are shifted down to a bit per byte
    // before the suit is counted off them: were the flush test's own masked
    // value used here, the compiler would keep it in a register of its own on
    // every hand (a copy and an AND in place of a single TEST). The halves
    // come apart, not as a HandKey: passed a HandKey, GCC loads the cards
    // half of the last card's key before the flush test, on every hand.
    static HandValue FlushValue(std::uint64_t counts, std::uint64_t cards) {
        const auto bits = static_cast<std::uint32_t>(counts >> 36) & 0x01010101u;
        const int shift = 2 * std::countr_zero(bits);  // 16 * suit
        return flushValues_[(cards >> shift) & 0x1FFF];
    }
    // The same from the cards; the cards half of their keys is summed here,
    // with no branch on the cards that a flush makes hard to predict.
    static HandValue FlushValueOfCards(std::uint64_t counts, std::span<const Card, 7> cards) {
        std::uint64_t bits = 0;
        for (Card c : cards) bits += kCardKeys[c].cards;
        return FlushValue(counts, bits);
    }

    Tables tables_;
    // Copies of the tables that seven-card evaluations read, at fixed
    // addresses: the compiler keeps no pointer to them in a register or
    // reloads one from the evaluator, it computes their address.
    alignas(64) static inline std::array<std::uint32_t, kSevenRows> sevenRowStart_{};
    alignas(64) static inline std::array<HandValue, kSevenSlots> sevenValues_{};
    alignas(64) static inline std::array<HandValue, 1 << kRanks> flushValues_{};
};

}  // namespace kibbo::rank
