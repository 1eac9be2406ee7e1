// Poker hand evaluation for five, six and seven cards.
//
// A hand's value is a number from 1 (seven-five high, the weakest five-card
// hand) up to the royal flush; a higher value wins, equal values tie. Every
// card has a key, and the key of a hand is the sum of its cards' keys, so a
// board's key can be computed once and extended by each pair of hole cards.
// The key holds a base-5 count of every rank, one nibble per suit counting
// its cards, and a bit per card. Without a flush the value depends only on
// the rank counts and is read from a perfect hash of them; with one it is
// read from a table indexed by the flush suit's ranks.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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

// Sum of the keys of distinct cards.
struct HandKey {
    std::uint64_t counts = 0;  // bits 0-31: sum of 5^rank; bits 32-47: a nibble per suit
    std::uint64_t cards = 0;   // bit 16 * suit + rank for every card

    friend HandKey operator+(HandKey a, HandKey b) {
        return {a.counts + b.counts, a.cards + b.cards};
    }
    HandKey& operator+=(HandKey b) { return *this = *this + b; }
};

// The key of every card.
inline constexpr std::array<HandKey, kDeckSize> kCardKeys = [] {
    std::array<HandKey, kDeckSize> keys{};
    for (int c = 0; c < kDeckSize; ++c) {
        std::uint32_t pow5 = 1;
        for (int r = 0; r < c / 4; ++r) pow5 *= 5;
        keys[c] = {pow5 | (std::uint64_t{1} << (32 + 4 * (c % 4))),
                   std::uint64_t{1} << (16 * (c % 4) + c / 4)};
    }
    return keys;
}();

// Straightforward evaluation of exactly five cards, independent of the
// tables: category in bits 20-23, then up to five ranks, most important
// first, in the nibbles below. Codes compare like the hands.
std::uint32_t ReferenceCode(std::span<const Card, 5> cards);
// The same for five ranks, with or without a flush.
std::uint32_t ReferenceCodeOfRanks(std::span<const int, 5> ranks, bool flush);

// Maps the rank counts of the hands without a flush to their values.
class RankHash {
public:
    // keys: distinct base-5 rank counts; values in the same order.
    RankHash(const std::vector<std::uint32_t>& keys, const std::vector<HandValue>& values);
    HandValue Lookup(std::uint32_t key) const {
        std::uint64_t h = key * multiplier_;
        return values_[(static_cast<std::uint32_t>(h >> 32) ^ displace_[h >> bucketShift_]) &
                       slotMask_];
    }
    std::size_t Slots() const { return values_.size(); }

private:
    bool TryBuild(const std::vector<std::uint32_t>& keys, const std::vector<HandValue>& values);

    std::uint64_t multiplier_ = 0;
    int bucketShift_ = 0;
    std::uint32_t slotMask_ = 0;
    std::vector<std::uint8_t> displace_;  // small enough to stay in the first-level cache
    std::vector<HandValue> values_;
};

class Evaluator {
public:
    // The tables are built on first use (some tens of milliseconds).
    static const Evaluator& Get();

    static HandKey KeyOf(Card c) { return kCardKeys[c]; }
    static HandKey KeyOf(std::span<const Card> cards) {
        HandKey k;
        for (Card c : cards) k += KeyOf(c);
        return k;
    }

    // Value of the seven distinct cards whose keys were summed into key.
    HandValue Evaluate7(HandKey key) const {
        std::uint64_t flush = ((key.counts >> 32) + 0x3333) & 0x8888;
        if (flush != 0) {
            int shift = std::countr_zero(flush) / 4 * 16;
            return flush_[(key.cards >> shift) & 0x1FFF];
        }
        return seven_.Lookup(static_cast<std::uint32_t>(key.counts));
    }
    HandValue Evaluate7(std::span<const Card, 7> cards) const { return Evaluate7(KeyOf7(cards)); }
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

    Category CategoryOf(HandValue v) const { return static_cast<Category>(codes_[v - 1] >> 20); }
    // Value of a five-card reference code.
    HandValue ValueOfCode(std::uint32_t code) const;
    // Number of distinct five-card hand values; the best value.
    int DistinctValues() const { return static_cast<int>(codes_.size()); }

private:
    Evaluator();

    std::vector<std::uint32_t> codes_;  // sorted distinct reference codes; value = index + 1
    std::vector<HandValue> flush_;      // by the 13-bit ranks of a suit with 5 to 7 cards
    RankHash five_, six_, seven_;
};

}  // namespace kibbo::rank
