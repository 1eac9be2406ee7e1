// The previous seven-card evaluator, kept as the reference that the
// benchmark measures Evaluator against and that the tests compare its order
// of hands with. The key of a hand is the sum of its cards' keys: a base-5
// count of every rank, one nibble per suit counting its cards, and a bit per
// card. Without a flush the value is read from a perfect hash of the rank
// counts (hash and displace); with one, from a table indexed by the flush
// suit's ranks. Values are the same as Evaluator's.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "Cards.h"
#include "Evaluator.h"

namespace kibbo::rank {

// Sum of the keys of distinct cards.
struct HashKey {
    std::uint64_t counts = 0;  // bits 0-31: sum of 5^rank; bits 32-47: a nibble per suit
    std::uint64_t cards = 0;   // bit 16 * suit + rank for every card

    friend HashKey operator+(HashKey a, HashKey b) {
        return {a.counts + b.counts, a.cards + b.cards};
    }
    HashKey& operator+=(HashKey b) { return *this = *this + b; }
};

// The key of every card.
inline constexpr std::array<HashKey, kDeckSize> kHashCardKeys = [] {
    std::array<HashKey, kDeckSize> keys{};
    for (int c = 0; c < kDeckSize; ++c) {
        std::uint32_t pow5 = 1;
        for (int r = 0; r < c / 4; ++r) pow5 *= 5;
        keys[c] = {pow5 | (std::uint64_t{1} << (32 + 4 * (c % 4))),
                   std::uint64_t{1} << (16 * (c % 4) + c / 4)};
    }
    return keys;
}();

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
    std::size_t Bytes() const { return displace_.size() + values_.size() * sizeof(HandValue); }

private:
    bool TryBuild(const std::vector<std::uint32_t>& keys, const std::vector<HandValue>& values);

    std::uint64_t multiplier_ = 0;
    int bucketShift_ = 0;
    std::uint32_t slotMask_ = 0;
    std::vector<std::uint8_t> displace_;  // small enough to stay in the first-level cache
    std::vector<HandValue> values_;
};

class HashEvaluator {
public:
    // Builds the tables (some tens of milliseconds); Get() shares one.
    HashEvaluator();
    static const HashEvaluator& Get();

    static HashKey KeyOf(Card c) { return kHashCardKeys[c]; }
    static HashKey KeyOf(std::span<const Card> cards) {
        HashKey k;
        for (Card c : cards) k += KeyOf(c);
        return k;
    }

    // Value of the seven distinct cards whose keys were summed into key.
    HandValue Evaluate7(HashKey key) const {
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
    static HashKey KeyOf7(std::span<const Card, 7> cards) {
        using Pair = std::uint64_t __attribute__((vector_size(16)));
        auto at = [&](int i) {
            Pair p;
            std::memcpy(&p, &kHashCardKeys[cards[i]], sizeof p);
            return p;
        };
        const Pair sum = ((at(0) + at(1)) + (at(2) + at(3))) + ((at(4) + at(5)) + at(6));
        return HashKey{sum[0], sum[1]};
    }
    // Five, six or seven distinct cards.
    HandValue Evaluate(std::span<const Card> cards) const;

    // Bytes of the tables that evaluations read.
    std::size_t TableBytes() const;

private:
    std::vector<std::uint32_t> codes_;  // sorted distinct reference codes; value = index + 1
    std::vector<HandValue> flush_;      // by the 13-bit ranks of a suit with 5 to 7 cards
    RankHash five_, six_, seven_;
};

}  // namespace kibbo::rank
