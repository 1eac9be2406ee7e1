/*
 * Fills tables of hand values once, then values five to seven cards with a few reads. An entry is
 * the greatest value among the five-card choices of its ranks, taken from the reference codes, so
 * the codes must exist before any table. Evaluation sums the card keys, looks for a suit with five
 * cards, and reads either the flush table or the hash for that hand size. Building and lookup must
 * take the same bits of the same product.
 */
#include "HashEvaluator.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <stdexcept>

namespace kibbo::rank {

namespace {

// Calls f(ranks) for every choice of five of the n ranks (n = 5..7).
template <class F>
void ForEachFive(const int* ranks, int n, F&& f) {
    std::array<int, 5> pick{};
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d)
                    for (int e = d + 1; e < n; ++e) {
                        pick = {ranks[a], ranks[b], ranks[c], ranks[d], ranks[e]};
                        f(std::span<const int, 5>(pick));
                    }
}

// Rank r weighs 5^r, so this equals the low 32 bits that KeyOf sums up card by card. Two cards of
// rank 0 and three of rank 1 give 2 + 15 = 17. A count is at most 4, so no digit carries.
std::uint32_t Base5(const std::array<int, kRanks>& counts) {
    std::uint32_t key = 0;
    for (int r = kRanks - 1; r >= 0; --r) key = key * 5 + static_cast<std::uint32_t>(counts[r]);
    return key;
}

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

RankHash::RankHash(const std::vector<std::uint32_t>& keys, const std::vector<HandValue>& values) {
    if (!TryBuild(keys, values)) throw std::logic_error("no perfect hash for the rank counts");
}

// Hash and displace: the top bits of key * multiplier pick a bucket, the
// next bits a home slot, and each bucket has a displacement XORed into the
// home slots of its keys, chosen (largest buckets first) so that every key
// lands in a slot of its own. Multipliers are tried in a fixed sequence.
bool RankHash::TryBuild(const std::vector<std::uint32_t>& keys,
                        const std::vector<HandValue>& values) {
    // For 1000 keys this stops at 2048 slots, the first power of two not below 1250, with a
    // quarter as many buckets, 512. At least four keys are needed, or no bucket bits are left and
    // the shift reaches 64.
    int slotBits = 1;
    while ((std::size_t{1} << slotBits) < keys.size() + keys.size() / 4) ++slotBits;
    const int bucketBits = slotBits - 2;
    const std::size_t slots = std::size_t{1} << slotBits;
    const std::size_t buckets = std::size_t{1} << bucketBits;
    bucketShift_ = 64 - bucketBits;
    slotMask_ = static_cast<std::uint32_t>(slots - 1);

    std::uint64_t seed = 0x6B69626F;
    for (int attempt = 0; attempt < 64; ++attempt) {
        // An odd multiplier keeps different keys different in the 64-bit product, and the fixed
        // seed gives the same tables on every run.
        multiplier_ = SplitMix(seed) | 1;
        std::vector<std::vector<std::uint32_t>> bucketKeys(buckets);  // home slots, key index
        std::vector<std::vector<std::size_t>> bucketIndex(buckets);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::uint64_t h = keys[i] * multiplier_;
            bucketKeys[h >> bucketShift_].push_back(static_cast<std::uint32_t>(h >> 32) &
                                                    slotMask_);
            bucketIndex[h >> bucketShift_].push_back(i);
        }
        std::vector<std::size_t> order(buckets);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            return bucketKeys[x].size() > bucketKeys[y].size();
        });
        std::vector<bool> used(slots, false);
        displace_.assign(buckets, 0);
        values_.assign(slots, 0);
        bool ok = true;
        for (std::size_t b : order) {
            const auto& home = bucketKeys[b];
            // Empty buckets sort last, so nothing is left to place.
            if (home.empty()) break;
            bool clash = false;  // two keys of the bucket share a home slot
            for (std::size_t i = 0; i < home.size(); ++i)
                for (std::size_t j = 0; j < i; ++j) clash = clash || home[i] == home[j];
            // XOR with one d keeps distinct home slots distinct, so only slots taken by earlier
            // buckets can be in the way. Equal ones stay equal under every d, so a clash skips the
            // search. Reaching 256 means that no displacement of one byte fits.
            std::uint32_t d = 0;
            for (; d < 256 && !clash; ++d) {
                bool fits = true;
                for (std::size_t i = 0; i < home.size() && fits; ++i) fits = !used[home[i] ^ d];
                if (fits) break;
            }
            if (clash || d == 256) {
                ok = false;
                break;
            }
            displace_[b] = static_cast<std::uint8_t>(d);
            for (std::size_t i = 0; i < home.size(); ++i) {
                used[home[i] ^ d] = true;
                values_[home[i] ^ d] = values[bucketIndex[b][i]];
            }
        }
        if (ok) return true;
    }
    return false;
}

namespace {

std::vector<HandValue> FlushTable(const std::vector<std::uint32_t>& codes) {
    std::vector<HandValue> table(1 << kRanks, 0);
    for (int mask = 0; mask < (1 << kRanks); ++mask) {
        int n = std::popcount(static_cast<unsigned>(mask));
        // Masks with fewer or more ranks keep 0, which is below the value of any hand.
        if (n < 5 || n > 7) continue;
        std::array<int, 7> ranks{};
        int k = 0;
        for (int r = 0; r < kRanks; ++r)
            if (mask & (1 << r)) ranks[k++] = r;
        HandValue best = 0;
        ForEachFive(ranks.data(), n, [&](std::span<const int, 5> five) {
            best = std::max(best, ValueOfCodeIn(codes, ReferenceCodeOfRanks(five, true)));
        });
        table[mask] = best;
    }
    return table;
}

RankHash HashOfRankCounts(const std::vector<std::uint32_t>& codes, int n) {
    std::vector<std::uint32_t> keys;
    std::vector<HandValue> values;
    ForEachRankCount(n, [&](const std::array<int, kRanks>& counts) {
        std::array<int, 7> ranks{};
        int k = 0;
        for (int r = 0; r < kRanks; ++r)
            for (int j = 0; j < counts[r]; ++j) ranks[k++] = r;
        HandValue best = 0;
        ForEachFive(ranks.data(), n, [&](std::span<const int, 5> five) {
            best = std::max(best, ValueOfCodeIn(codes, ReferenceCodeOfRanks(five, false)));
        });
        keys.push_back(Base5(counts));
        values.push_back(best);
    });
    return RankHash(keys, values);
}

}  // namespace

// Members are initialised in the order the class declares them, so codes_ is ready before the
// tables that read it.
HashEvaluator::HashEvaluator()
    : codes_(AllFiveCardCodes()),
      flush_(FlushTable(codes_)),
      five_(HashOfRankCounts(codes_, 5)),
      six_(HashOfRankCounts(codes_, 6)),
      seven_(HashOfRankCounts(codes_, 7)) {}

const HashEvaluator& HashEvaluator::Get() {
    static const HashEvaluator evaluator;
    return evaluator;
}

HandValue HashEvaluator::Evaluate(std::span<const Card> cards) const {
    HashKey key = KeyOf(cards);
    // Adding 3 sets the top bit of a suit's nibble from five cards on: 4 becomes 7, 5 becomes 8, 7
    // becomes 10, without a carry. Four of a kind or a full house would need three cards outside
    // that suit, eight in all, so the suit's ranks alone decide the value.
    std::uint64_t flush = ((key.counts >> 32) + 0x3333) & 0x8888;
    // For suit 2 the set bit is 11, and 11 / 4 * 16 = 32 is where its ranks start.
    if (flush != 0) return flush_[(key.cards >> (std::countr_zero(flush) / 4 * 16)) & 0x1FFF];
    auto counts = static_cast<std::uint32_t>(key.counts);
    switch (cards.size()) {
        case 5:
            return five_.Lookup(counts);
        case 6:
            return six_.Lookup(counts);
        case 7:
            return seven_.Lookup(counts);
        default:
            throw std::invalid_argument("a hand has five to seven cards");
    }
}

// Counts the two tables that Evaluate7 reads; five_, six_ and codes_ are left out.
std::size_t HashEvaluator::TableBytes() const {
    return flush_.size() * sizeof(HandValue) + seven_.Bytes();
}

}  // namespace kibbo::rank
