/*
 * Builds the value tables for poker hands of five to seven cards and evaluates hands through them.
 * A direct rating of five cards yields a sortable code, and a code's place in the sorted list of
 * codes becomes the hand's value. Those values fill a five-card table and a flush table; the
 * tables for six and then seven cards are each derived from the one a card smaller, so the build
 * order matters. A hand without a flush is looked up by the sum of its rank constants, one with a
 * flush by the ranks of that suit. The seven-card and flush data end up in static arrays that the
 * inline evaluation in the header reads.
 */
#include "Evaluator.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <stdexcept>

namespace kibbo::rank {

namespace {

// Takes at most five ranks, since the fifth lands at shift 0. Nibbles not given stay 0, which does
// not disturb comparisons because a category is built with the same number of ranks each time.
// Kings full of queens, {11, 10} in category 6, give 0x6BA000.
std::uint32_t Code(Category category, std::initializer_list<int> ranks) {
    std::uint32_t code = static_cast<std::uint32_t>(category) << 20;
    int shift = 16;
    for (int r : ranks) {
        code |= static_cast<std::uint32_t>(r) << shift;
        shift -= 4;
    }
    return code;
}

}  // namespace

// Recurses over the ranks from the deuce up, trying 0 to 4 cards of each. A branch that reaches
// the end with cards left over is dropped without a call. The array passed to f is reused between
// calls, so f must copy whatever it wants to keep.
void ForEachRankCount(int n, const std::function<void(const std::array<int, kRanks>&)>& f) {
    std::array<int, kRanks> counts{};
    std::function<void(int, int)> place = [&](int rank, int left) {
        if (rank == kRanks) {
            if (left == 0) f(counts);
            return;
        }
        for (int k = 0; k <= std::min(4, left); ++k) {
            counts[rank] = k;
            place(rank + 1, left - k);
        }
        counts[rank] = 0;
    };
    place(0, n);
}

std::vector<std::uint32_t> AllFiveCardCodes() {
    std::vector<std::uint32_t> codes;
    ForEachRankCount(5, [&](const std::array<int, kRanks>& counts) {
        std::array<int, 5> ranks{};
        int n = 0;
        for (int r = 0; r < kRanks; ++r)
            for (int k = 0; k < counts[r]; ++k) ranks[n++] = r;
        codes.push_back(ReferenceCodeOfRanks(ranks, false));
        // Five cards of one suit have five different ranks, so only multisets without a pair get a
        // flush code as well.
        if (std::ranges::all_of(counts, [](int k) { return k <= 1; })) {
            codes.push_back(ReferenceCodeOfRanks(ranks, true));
        }
    });
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

// Needs codes sorted, as it searches by halving. Counting from 1 leaves 0 free to mean no hand,
// which the table builders use as their starting maximum and for unfilled cells. A code that is
// not in the list throws.
HandValue ValueOfCodeIn(const std::vector<std::uint32_t>& codes, std::uint32_t code) {
    auto it = std::lower_bound(codes.begin(), codes.end(), code);
    if (it == codes.end() || *it != code) throw std::logic_error("unknown hand code");
    return static_cast<HandValue>(it - codes.begin() + 1);
}

// The names must stay in the order of Category's enumerators, which index them.
const char* CategoryName(Category c) {
    static constexpr const char* kNames[kCategories] = {
        "high card", "one pair",   "two pair",       "three of a kind", "straight",
        "flush",     "full house", "four of a kind", "straight flush"};
    return kNames[static_cast<int>(c)];
}

std::uint32_t ReferenceCodeOfRanks(std::span<const int, 5> ranks, bool flush) {
    std::array<int, kRanks> count{};
    for (int r : ranks) ++count[r];
    // Ranks ordered by how often they occur, then by rank, highest first.
    std::array<int, 5> order{};
    std::copy(ranks.begin(), ranks.end(), order.begin());
    // Grouping by count puts each group at a fixed place, so the tests below look at single
    // positions. Ranks 5, 12, 9, 5, 9 become 9, 9, 5, 5, 12: a and c are the two pairs and e the
    // kicker.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return count[a] != count[b] ? count[a] > count[b] : a > b; });
    const int a = order[0], b = order[1], c = order[2], d = order[3], e = order[4];
    // a has the highest count, so a count of 1 there means that all five ranks differ. Only then
    // does a spread of 4 prove a straight: 8, 8, 7, 5, 4 has the same spread.
    bool distinct = count[a] == 1;
    int straightTop = -1;
    if (distinct && a - e == 4) straightTop = a;
    // With five different ranks, an ace followed by rank 3 leaves only 2, 1 and 0 for the rest.
    // Top rank 3 places this straight below the six-high one, whose top is 4.
    if (distinct && a == 12 && b == 3) straightTop = 3;  // A-2-3-4-5: the five is high
    if (straightTop >= 0) {
        return Code(flush ? Category::kStraightFlush : Category::kStraight, {straightTop});
    }
    if (flush) return Code(Category::kFlush, {a, b, c, d, e});
    if (count[a] == 4) return Code(Category::kFourOfAKind, {a, e});
    // The full house must be tested before three of a kind, whose condition it also meets;
    // likewise two pair before one pair below.
    if (count[a] == 3 && count[d] == 2) return Code(Category::kFullHouse, {a, d});
    if (count[a] == 3) return Code(Category::kThreeOfAKind, {a, d, e});
    if (count[a] == 2 && count[c] == 2) return Code(Category::kTwoPair, {a, c, e});
    if (count[a] == 2) return Code(Category::kOnePair, {a, c, d, e});
    return Code(Category::kHighCard, {a, b, c, d, e});
}

std::uint32_t ReferenceCode(std::span<const Card, 5> cards) {
    std::array<int, 5> ranks{};
    bool flush = true;
    for (int i = 0; i < 5; ++i) {
        ranks[i] = RankOf(cards[i]);
        flush = flush && SuitOf(cards[i]) == SuitOf(cards[0]);
    }
    return ReferenceCodeOfRanks(ranks, flush);
}

// Splits each key into a row, its high bits, and a column, its low 10 bits: key 3077 is row 3,
// column 5. No key may exceed maxKey, which sets the number of rows.
RankTable::RankTable(const std::vector<std::uint32_t>& keys, const std::vector<HandValue>& values,
                     std::uint32_t maxKey) {
    const std::size_t rows = (maxKey >> kRowBits) + 1;
    struct Cell {
        std::uint32_t column;
        HandValue value;
    };
    std::vector<std::vector<Cell>> cells(rows);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        cells[keys[i] >> kRowBits].push_back(
            {keys[i] & ((std::uint32_t{1} << kRowBits) - 1), values[i]});
    }
    for (auto& row : cells) {
        std::sort(row.begin(), row.end(),
                  [](const Cell& x, const Cell& y) { return x.column < y.column; });
    }
    std::vector<std::size_t> order(rows);
    std::iota(order.begin(), order.end(), 0);
    // Full rows are the hardest to fit, so they go first and the sparse ones fill the gaps they
    // leave. The stable sort keeps rows of equal size in index order, so the packing does not
    // depend on the library's sort; the Evaluator constructor checks the resulting size.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return cells[x].size() > cells[y].size();
    });
    rowStart_.assign(rows, 0);
    std::vector<std::uint64_t> filled;       // a bit per table cell
    auto filledFrom = [&](std::size_t at) {  // the bits of the 64 cells from at on
        const std::size_t w = at / 64, b = at % 64;
        const std::uint64_t low = w < filled.size() ? filled[w] : 0;
        const std::uint64_t high = w + 1 < filled.size() ? filled[w + 1] : 0;
        // Cells past the end of the bitmap read as empty, so a search comes to an end at the
        // latest beyond the filled part. An offset of 0 is handled apart because shifting a 64-bit
        // number by 64 is undefined.
        return b == 0 ? low : (low >> b) | (high << (64 - b));
    };
    std::size_t firstEmpty = 0;  // every cell below is filled
    // Where the last row of each number of cells went: a row of as many
    // cells starts its search there, not at firstEmpty (a few more cells,
    // a build several times faster).
    std::vector<std::size_t> lastStart((std::size_t{1} << kRowBits) + 1, 0);
    for (std::size_t r : order) {
        const auto& row = cells[r];
        std::size_t start = 0;
        if (!row.empty()) {
            // First fit, 64 places at a time: the places where every cell of
            // the row meets an empty one, from the first empty cell or the
            // previous row of as many cells on.
            const std::size_t first = row.front().column;
            // No lower start can work, as it would put the row's first cell on a filled one. With
            // cells 0 to 4 filled and a first column of 3, the search begins at 5 - 3 = 2. The
            // subtraction is guarded because the numbers are unsigned.
            start = std::max(firstEmpty > first ? firstEmpty - first : 0, lastStart[row.size()]);
            for (;; start += 64) {
                // Bit j stands for the place start + j. Each cell of the row clears the places
                // where it would hit a filled cell, so the lowest bit left is the first fit.
                std::uint64_t fits = ~std::uint64_t{0};
                for (std::size_t i = 0; i < row.size() && fits != 0; ++i)
                    fits &= ~filledFrom(start + row[i].column);
                if (fits != 0) {
                    start += static_cast<std::size_t>(std::countr_zero(fits));
                    break;
                }
            }
            lastStart[row.size()] = start;
            for (const Cell& cell : row) {
                const std::size_t at = start + cell.column;
                if (at / 64 >= filled.size()) filled.resize(at / 64 + 1, 0);
                filled[at / 64] |= std::uint64_t{1} << (at % 64);
                if (at >= values_.size()) values_.resize(at + 1, 0);
                values_[at] = cell.value;
            }
            while (filledFrom(firstEmpty) == ~std::uint64_t{0}) firstEmpty += 64;
            firstEmpty += static_cast<std::size_t>(std::countr_one(filledFrom(firstEmpty)));
        }
        // This may wrap below zero, and Lookup's 32-bit sum wraps back. Row 3 starting at 100
        // stores 100 - 3072; adding key 3077 gives 105, which is the start plus column 5. Empty
        // rows keep start 0 and take up no cells.
        rowStart_[r] = static_cast<std::uint32_t>(start - (r << kRowBits));
        // Every column of the row within the table, filled or not.
        if (values_.size() < start + (std::size_t{1} << kRowBits)) {
            values_.resize(start + (std::size_t{1} << kRowBits), 0);
        }
    }
    // Reads every key back. Two equal keys share a cell, where the later value overwrites the
    // earlier, so equal keys with different values are caught here.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (Lookup(keys[i]) != values[i]) throw std::logic_error("rank keys that clash");
    }
}

namespace {

// The best flush of every set of 5 to 7 ranks of one suit: for five ranks
// by the reference code, for more the best of the sets one rank smaller.
std::vector<HandValue> FlushTable(const std::vector<std::uint32_t>& codes) {
    // Masks with fewer than 5 or more than 7 ranks keep the value 0.
    std::vector<HandValue> table(1 << kRanks, 0);
    for (unsigned mask = 0; mask < (1u << kRanks); ++mask) {
        const int n = std::popcount(mask);
        if (n == 5) {
            std::array<int, 5> ranks{};
            int k = 0;
            for (int r = 0; r < kRanks; ++r)
                if (mask & (1u << r)) ranks[k++] = r;
            table[mask] = ValueOfCodeIn(codes, ReferenceCodeOfRanks(ranks, true));
        } else if (n == 6 || n == 7) {
            // Drops one rank at a time, lowest first. The mask without that rank is a smaller
            // number, so the ascending outer loop has already filled it. For ranks 0 to 5 (0x3F),
            // dropping rank 0 leaves 0x3E, a higher straight flush than 0x1F.
            for (unsigned rest = mask; rest != 0; rest &= rest - 1) {
                table[mask] = std::max(table[mask], table[mask & ~(rest & -rest)]);
            }
        }
    }
    return table;
}

// Equals the low 32 bits of the summed card keys, so tables filled by this key can be read with a
// HandKey's counts.
std::uint32_t RankKey(const std::array<int, kRanks>& counts) {
    std::uint32_t key = 0;
    for (int r = 0; r < kRanks; ++r) key += static_cast<std::uint32_t>(counts[r]) * kRankKeys[r];
    return key;
}

// The values of the rank multisets of five cards without a flush, by the
// reference code.
RankTable FiveCardTable(const std::vector<std::uint32_t>& codes) {
    std::vector<std::uint32_t> keys;
    std::vector<HandValue> values;
    ForEachRankCount(5, [&](const std::array<int, kRanks>& counts) {
        std::array<int, 5> ranks{};
        int n = 0;
        for (int r = 0; r < kRanks; ++r)
            for (int k = 0; k < counts[r]; ++k) ranks[n++] = r;
        keys.push_back(RankKey(counts));
        values.push_back(ValueOfCodeIn(codes, ReferenceCodeOfRanks(ranks, false)));
    });
    return RankTable(keys, values, 5 * kLargestRankKey);
}

// The values of the rank multisets of n cards: the best of the multisets
// one card smaller, whose values are in `smaller`.
RankTable LargerTable(const RankTable& smaller, int n) {
    // The best five of six or seven cards leave at least one card out, so the best value over all
    // single removals is the hand's value. Removing a rank subtracts its constant from the key.
    // The ace's constant is 0, so sizes can share a key (AAAKK and AAAAKK both give 2), and each
    // size needs a table of its own.
    std::vector<std::uint32_t> keys;
    std::vector<HandValue> values;
    ForEachRankCount(n, [&](const std::array<int, kRanks>& counts) {
        const std::uint32_t key = RankKey(counts);
        HandValue best = 0;
        for (int r = 0; r < kRanks; ++r)
            if (counts[r] > 0) best = std::max(best, smaller.Lookup(key - kRankKeys[r]));
        keys.push_back(key);
        values.push_back(best);
    });
    return RankTable(keys, values, static_cast<std::uint32_t>(n) * kLargestRankKey);
}

}  // namespace

Evaluator::Tables Evaluator::BuildTables() {
    std::vector<std::uint32_t> codes = AllFiveCardCodes();
    std::vector<HandValue> flush = FlushTable(codes);
    RankTable five = FiveCardTable(codes);
    RankTable six = LargerTable(five, 6);
    RankTable seven = LargerTable(six, 7);
    // codes is moved only here, after the flush and five-card tables have been built from it.
    return {std::move(codes), std::move(flush), std::move(five), std::move(six), std::move(seven)};
}

Evaluator::Evaluator() : tables_(BuildTables()) {
    const RankTable& seven = tables_.seven;
    // The static arrays have fixed sizes, so this check must come before the copies, which would
    // otherwise run past their ends. Fewer slots are accepted, and the cells left over stay 0.
    if (seven.Rows() != kSevenRows || seven.Slots() > kSevenSlots) {
        throw std::logic_error("the seven-card table has changed size");
    }
    for (std::size_t r = 0; r < kSevenRows; ++r) sevenRowStart_[r] = seven.RowStart(r);
    for (std::size_t i = 0; i < seven.Slots(); ++i) sevenValues_[i] = seven.Slot(i);
    std::copy(tables_.flush.begin(), tables_.flush.end(), flushValues_.begin());
}

const Evaluator& Evaluator::Get() {
    // A local static is initialized once even when several threads call at the same time. If the
    // constructor throws, the next call tries again.
    static const Evaluator evaluator;
    return evaluator;
}

HandValue Evaluator::Evaluate(std::span<const Card> cards) const {
    // Checked first because 7 - cards.size() below is unsigned and would wrap for a larger hand.
    if (cards.size() < 5 || cards.size() > 7)
        throw std::invalid_argument("a hand has five to seven cards");
    HandKey key = KeyOf(cards);
    // Every missing card adds its 1 to each suit's byte, so the same mask works for all sizes.
    // Five suited cards out of five give 5 + 10 + 2 = 17, which sets bit 4; four suited give 5 + 8
    // + 2 = 15, which does not. The rank key in the low half is untouched.
    if (cards.size() < 7) key.counts += (7 - cards.size()) * kEverySuit;  // bias as for seven
    // The flush can be returned without a look at the rank table: five suited cards have different
    // ranks, and the two others at most cannot make a full house or four of a kind with them.
    // Straight flushes are in the flush table.
    if (key.counts & kFlushBits) return FlushValue(key.counts, key.cards);
    // The cast drops the suit bytes and leaves the rank key.
    auto counts = static_cast<std::uint32_t>(key.counts);
    switch (cards.size()) {
        case 5:
            return tables_.five.Lookup(counts);
        case 6:
            return tables_.six.Lookup(counts);
        case 7:
            return tables_.seven.Lookup(counts);
        default:
            throw std::invalid_argument("a hand has five to seven cards");
    }
}

// Throws std::logic_error for a code that no five-card hand has.
HandValue Evaluator::ValueOfCode(std::uint32_t code) const {
    return ValueOfCodeIn(tables_.codes, code);
}

}  // namespace kibbo::rank
