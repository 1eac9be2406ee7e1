/*
 * Computes how much of the pot each of the 169 starting-hand classes wins, exactly against one
 * random opponent or by sampling against one to nine. The exact path scores all two-card hands on
 * each board with BoardScorer, folds the scores into class totals with AddScores and adds up the
 * threads' parts. The sampling path runs numbered batches, dealing either one SharedDeal for all
 * classes or separate deals for each. Work is split by index and summed in integers, so the number
 * of threads does not change the totals. A SharedDeal must be dealt before its shares are asked
 * for.
 */
#include "Equity.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <utility>

namespace kibbo::rank {

namespace {

// Each loop starts above the card before it, so every set of five cards comes once, in ascending
// order: 2,598,960 boards.
void ForEachBoard(const std::function<void(const Board&)>& f) {
    Board b{};
    for (int c0 = 0; c0 < kDeckSize; ++c0)
        for (int c1 = c0 + 1; c1 < kDeckSize; ++c1)
            for (int c2 = c1 + 1; c2 < kDeckSize; ++c2)
                for (int c3 = c2 + 1; c3 < kDeckSize; ++c3)
                    for (int c4 = c3 + 1; c4 < kDeckSize; ++c4) {
                        b = {Card(c0), Card(c1), Card(c2), Card(c3), Card(c4)};
                        f(b);
                    }
}

// Filled once on first use; class indices end at 168 and fit in a byte.
const std::array<std::uint8_t, kHoleCombos>& ClassOfCombo() {
    static const auto table = [] {
        std::array<std::uint8_t, kHoleCombos> t{};
        for (int i = 0; i < kHoleCombos; ++i) {
            const auto& c = HoleCombos()[i];
            t[i] = static_cast<std::uint8_t>(HandClass::Of(c[0], c[1]).Index());
        }
        return t;
    }();
    return table;
}

// Runs f(t, threads) for t = 0 .. threads - 1, each on a thread of its own
// (t = 0 on the caller's), and returns the results in order of t.
template <class R, class F>
std::vector<R> RunOnThreads(int threads, F f) {
    // At least one thread runs, even for zero or a negative count.
    threads = std::max(1, threads);
    std::vector<R> results(threads);
    std::vector<std::thread> pool;
    // t is captured by value because the loop goes on changing it. Each thread writes its own
    // element of a vector that is already full size, so no lock is needed. f must not throw: an
    // exception leaving a std::thread ends the program.
    for (int t = 1; t < threads; ++t) pool.emplace_back([&, t] { results[t] = f(t, threads); });
    results[0] = f(0, threads);
    for (auto& th : pool) th.join();
    return results;
}

// Small fast generator (SplitMix64) and an unbiased draw from [0, n).
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Scales a 32-bit draw to n by taking the high word of the product, and redraws when the low
    // word falls in the uneven remainder. For n = 52 that remainder is 48, so low words 0 to 47
    // are refused and each result keeps 82,595,524 draws. n must not be 0.
    std::uint32_t Below(std::uint32_t n) {
        const std::uint32_t limit = static_cast<std::uint32_t>(-n) % n;  // 2^32 mod n
        for (;;) {
            std::uint64_t m = (Next() >> 32) * n;
            if (static_cast<std::uint32_t>(m) >= limit) return static_cast<std::uint32_t>(m >> 32);
        }
    }

private:
    std::uint64_t state_;
};

}  // namespace

// Keeps one board for each set that differs only by a renaming of suits, weighted by the size of
// that set. The weight suits class totals, which a renaming leaves unchanged, but not the scores
// of single hands.
std::vector<WeightedBoard> CanonicalBoards() {
    std::vector<WeightedBoard> boards;
    ForEachBoard([&](const Board& b) {
        std::array<unsigned, kSuits> masks{};
        for (Card c : b) masks[SuitOf(c)] |= 1u << RankOf(c);
        // Of all renamings, only the one whose rank sets descend from clubs to spades is kept.
        if (!std::is_sorted(masks.begin(), masks.end(), std::greater<>())) return;
        // 4! renamings of the suits, divided by k! for every k suits with equal rank sets.
        std::uint32_t weight = 24;
        // Dividing by the running length builds k! step by step. A board of five clubs has three
        // empty suits: 24 / 1 / 1 / 2 / 3 = 4, one board for each suit.
        for (int i = 0, run = 1; i < kSuits; ++i) {
            run = (i > 0 && masks[i] == masks[i - 1]) ? run + 1 : 1;
            weight /= static_cast<std::uint32_t>(run);
        }
        boards.push_back({b, weight});
    });
    return boards;
}

// The unreduced list, giving the same class totals as CanonicalBoards with far more boards to
// score.
std::vector<WeightedBoard> AllBoards() {
    std::vector<WeightedBoard> boards;
    boards.reserve(2598960);
    ForEachBoard([&](const Board& b) { boards.push_back({b, 1}); });
    return boards;
}

// Keys and buffers are set up once and reused by each Score call, so a scorer must not be shared
// between threads.
BoardScorer::BoardScorer() : eval_(Evaluator::Get()) {
    for (int c = 0; c < kDeckSize; ++c) keys_[c] = Evaluator::KeyOf(static_cast<Card>(c));
    entries_.resize(kHoleCombos);
    sorted_.resize(kHoleCombos);
}

// Gives each hand twice its wins plus its ties against the 990 opponent hands that share no card
// with it or the board. Hands are sorted by value and swept once, instead of comparing each with
// 990 others. A hand that uses a board card scores 0.
void BoardScorer::Score(const Board& board, std::span<std::uint32_t, kHoleCombos> scores) {
    std::uint64_t dead = 0;
    HandKey boardKey;
    for (Card c : board) {
        dead |= std::uint64_t{1} << c;
        boardKey += keys_[c];
    }
    const auto& combos = HoleCombos();
    std::size_t n = 0;
    for (int i = 0; i < kHoleCombos; ++i) {
        const Card a = combos[i][0], b = combos[i][1];
        scores[i] = 0;
        if (((dead >> a) | (dead >> b)) & 1) continue;
        HandValue v = eval_.Evaluate7(boardKey + keys_[a] + keys_[b]);
        // Value in the high half, hand number in the low half: sorting by value carries the number
        // along, and 1325 fits in 16 bits.
        entries_[n++] = static_cast<std::uint32_t>(v) << 16 | static_cast<std::uint32_t>(i);
    }

    // Two counting passes over the 13-bit value: low 7 bits, then high 6.
    std::array<std::uint32_t, 128> low{};
    // Values must stay below 8192 for these sizes. A value of 1000 falls in low bucket 104 and
    // high bucket 7, as 7 * 128 + 104 = 1000.
    std::array<std::uint32_t, 64> high{};
    for (std::size_t k = 0; k < n; ++k) {
        ++low[(entries_[k] >> 16) & 127];
        ++high[entries_[k] >> 23];
    }
    // For example, counts 3, 0, 2 become starts 0, 3, 3.
    auto toStarts = [](auto& counts) {  // counts -> first position of each bucket
        std::uint32_t start = 0;
        for (auto& c : counts) start += std::exchange(c, start);
    };
    toStarts(low);
    toStarts(high);
    // The low bits must go first. The second pass keeps the order within a bucket, so entries with
    // equal high bits stay sorted by their low bits.
    for (std::size_t k = 0; k < n; ++k) sorted_[low[(entries_[k] >> 16) & 127]++] = entries_[k];
    for (std::size_t k = 0; k < n; ++k) entries_[high[sorted_[k] >> 23]++] = sorted_[k];

    // Sweep the groups of equal value from the weakest up. An opponent
    // shares no card with hand (a, b) unless it holds a or b; only (a, b)
    // itself holds both.
    std::array<std::uint16_t, kDeckSize> below{};    // hands under the group holding each card
    std::array<std::uint16_t, kDeckSize> inGroup{};  // hands of the group holding each card
    std::uint32_t belowAll = 0;
    for (std::size_t g = 0; g < n;) {
        const std::uint32_t value = entries_[g] >> 16;
        std::size_t e = g;
        // Finds the end of the group and counts its hands per card, which must be complete before
        // any of them is scored.
        while (e < n && (entries_[e] >> 16) == value) {
            const auto& c = combos[entries_[e] & 0xFFFF];
            ++inGroup[c[0]];
            ++inGroup[c[1]];
            ++e;
        }
        const auto size = static_cast<std::uint32_t>(e - g);
        for (std::size_t k = g; k < e; ++k) {
            const std::uint32_t i = entries_[k] & 0xFFFF;
            const Card a = combos[i][0], b = combos[i][1];
            // Hand (a, b) lies in this group and not below it, so no weaker hand is subtracted
            // twice.
            std::uint32_t wins = belowAll - below[a] - below[b];
            // The hand itself is in size and in both card counts, so the 1 leaves it out exactly
            // once. In a group of (a,b), (a,c) and (d,e) this gives 3 - 2 - 1 + 1 = 1 tie.
            std::uint32_t ties = size - inGroup[a] - inGroup[b] + 1;
            scores[i] = 2 * wins + ties;
        }
        // Moves the group under the next one, after its scores are done. Clearing a card's count
        // once it is added keeps a second hand with that card from adding it again.
        for (std::size_t k = g; k < e; ++k) {
            const auto& c = combos[entries_[k] & 0xFFFF];
            below[c[0]] += inGroup[c[0]];
            below[c[1]] += inGroup[c[1]];
            inGroup[c[0]] = inGroup[c[1]] = 0;
        }
        belowAll += size;
        g = e;
    }
}

// The 64-bit weight makes the product 64 bits wide before it is added.
void AddScores(std::span<const std::uint32_t, kHoleCombos> scores, std::uint64_t weight,
               ClassTotals& totals) {
    const auto& classOf = ClassOfCombo();
    for (int i = 0; i < kHoleCombos; ++i) totals[classOf[i]] += weight * scores[i];
}

// The 2 undoes the doubling that lets a tie count as a whole number. The result is an equity only
// when the totals cover a complete set of weighted boards.
double ExactEquity::Equity(int classIndex) const {
    const double combos = HandClass::FromIndex(classIndex).Combos();
    return static_cast<double>(doubled[classIndex]) / (2.0 * combos * kMatchupsPerCombo);
}

// Exact comparison leaves no rounding to decide close classes, and equal equities give false both
// ways, as a sort needs.
bool ExactEquity::Stronger(int a, int b) const {
    // doubled[a] / combos(a) > doubled[b] / combos(b), in integers.
    using Wide = unsigned __int128;
    return Wide{doubled[a]} * HandClass::FromIndex(b).Combos() >
           Wide{doubled[b]} * HandClass::FromIndex(a).Combos();
}

// Thread t takes boards t, t + count, t + 2 * count and so on, with its own scorer and totals.
// Nothing shared is written until the parts are added.
ExactEquity ComputeExact(std::span<const WeightedBoard> boards, int threads) {
    auto parts = RunOnThreads<ClassTotals>(threads, [&](int t, int count) {
        BoardScorer scorer;
        std::array<std::uint32_t, kHoleCombos> scores{};
        ClassTotals totals{};
        for (std::size_t i = static_cast<std::size_t>(t); i < boards.size(); i += count) {
            scorer.Score(boards[i].cards, scores);
            AddScores(scores, boards[i].weight, totals);
        }
        return totals;
    });
    ExactEquity result;
    for (const auto& part : parts)
        for (int c = 0; c < kClasses; ++c) result.doubled[c] += part[c];
    return result;
}

namespace {

// kWholePot / k for a k-way tie, without a division.
constexpr std::array<int, 11> kTieShare = [] {
    // Entry 0 stays 0 and is not a real split. The division truncates just as in ShareOfDeal, so
    // both give the same shares.
    std::array<int, 11> t{};
    for (int k = 1; k <= 10; ++k) t[k] = kWholePot / k;
    return t;
}();

// The cards a class is dealt in: clubs for the first card, clubs or (when
// unsuited) diamonds for the second.
std::array<Card, 2> HeroCards(int cls) {
    // One choice of suits can stand for the class, because renaming suits does not change its
    // chances against a random deal. A pair counts as unsuited and so gets two different cards.
    const HandClass hand = HandClass::FromIndex(cls);
    return {MakeCard(hand.high, 0), MakeCard(hand.low, hand.suited ? 0 : 1)};
}

struct ClassHand {
    Card a, b;
    HandKey key;
};

// The key of both cards is added in advance, leaving one addition to the board for each class and
// deal.
const std::array<ClassHand, kClasses>& ClassHands() {
    static const auto hands = [] {
        std::array<ClassHand, kClasses> h{};
        for (int c = 0; c < kClasses; ++c) {
            const auto [a, b] = HeroCards(c);
            h[c] = {a, b, kCardKeys[a] + kCardKeys[b]};
        }
        return h;
    }();
    return hands;
}

// The classes whose cards include each card.
const std::array<std::vector<std::uint8_t>, kDeckSize>& ClassesHolding() {
    // Only clubs and diamonds have entries. The ace of clubs is in 25 classes: the pair, 12 suited
    // and 12 unsuited hands.
    static const auto holding = [] {
        std::array<std::vector<std::uint8_t>, kDeckSize> h;
        for (int c = 0; c < kClasses; ++c) {
            const auto [a, b] = HeroCards(c);
            h[a].push_back(static_cast<std::uint8_t>(c));
            h[b].push_back(static_cast<std::uint8_t>(c));
        }
        return h;
    }();
    return holding;
}

}  // namespace

// cards_ counts the board and the opponents' hands. CardsUsed() marks a card as not dealt in
// position_, which places it beyond any position in play.
SharedDeal::SharedDeal(int opponents)
    : eval_(Evaluator::Get()), opponents_(opponents), cards_(5 + 2 * opponents) {
    if (opponents < 1 || opponents > 9) throw std::invalid_argument("1 to 9 opponents");
    position_.fill(static_cast<std::uint8_t>(CardsUsed()));
}

// Takes the board from the first five cards, then two per opponent, then spares that move up when
// a hero holds a dealt card. Outcomes for the plain deal and for each single card left out are
// worked out here, so most classes later need just one evaluation of their own.
void SharedDeal::Deal(std::span<const Card> deck) {
    const int used = CardsUsed();
    // Only the cards of the previous deal need unmarking, and this must come before the new ones
    // are marked.
    for (int i = 0; i < used; ++i) position_[top_[i]] = static_cast<std::uint8_t>(used);
    for (int i = 0; i < used; ++i) {
        top_[i] = deck[i];
        position_[deck[i]] = static_cast<std::uint8_t>(i);
    }
    const auto& k = kCardKeys;
    board_ = k[top_[0]] + k[top_[1]] + k[top_[2]] + k[top_[3]] + k[top_[4]];
    // One hand more than there are opponents: the extra one, made of the spares, is where the last
    // opponent lands after two skipped cards.
    for (int o = 0; o <= opponents_; ++o)
        even_[o] = eval_.Evaluate7(board_ + k[top_[5 + 2 * o]] + k[top_[6 + 2 * o]]);
    // The same seats moved on by one card, as they are once a card before them is left out.
    for (int o = 0; o < opponents_; ++o)
        odd_[o] = eval_.Evaluate7(board_ + k[top_[6 + 2 * o]] + k[top_[7 + 2 * o]]);
    // The best opponent hand and the number that hold it: in the deal
    // itself, and in the deal with the card at position p left out.
    auto best = [](std::span<const HandValue> values) {
        HandValue top = 0;
        int count = 0;
        for (HandValue v : values) {
            // A better value restarts the count, and the next line then counts the value itself.
            if (v > top) top = v, count = 0;
            count += v == top;
        }
        // The hero's share when below, level with or above the best opponent. A tie splits among
        // those opponents and the hero, hence 1 + count.
        return Outcome{top, {0, kTieShare[1 + count], kWholePot}};
    };
    base_ = best(std::span<const HandValue>(even_.data(), opponents_));
    std::array<HandValue, 9> values{};
    const HandKey sixCards = board_ + k[top_[5]];
    for (int p = 0; p < cards_; ++p) {
        HandKey board = board_;
        if (p < 5) {
            // The sixth card moves into the board and the missing one is taken out. With p = 2 the
            // board is cards 0, 1, 3, 4 and 5, and the opponents start at card 6.
            board = HandKey{sixCards.counts - k[top_[p]].counts, sixCards.cards - k[top_[p]].cards};
            for (int o = 0; o < opponents_; ++o)
                values[o] = eval_.Evaluate7(board + k[top_[6 + 2 * o]] + k[top_[7 + 2 * o]]);
        } else {
            for (int o = 0; o < opponents_; ++o) {
                const int j = 5 + 2 * o;
                // Seats before the gap keep their cards and seats after it move by one. With p =
                // 8, seat 0 keeps cards 5 and 6, seat 1 holds 7 and 9, and seat 2 holds 10 and 11.
                if (j + 1 < p) {
                    values[o] = even_[o];
                } else if (j >= p) {
                    values[o] = odd_[o];
                } else {  // p == j + 1
                    values[o] = eval_.Evaluate7(board_ + k[top_[j]] + k[top_[j + 2]]);
                }
            }
        }
        without_[p] = best(std::span<const HandValue>(values.data(), opponents_));
        withoutBoard_[p] = board;
    }
}

// Returns the hero's share as if a and b had been taken from the deck before dealing. The cases
// run from no dealt card held to two, each needing more work than the one before.
int SharedDeal::Share(Card a, Card b) const {
    int first = position_[a], second = position_[b];
    if (first > second) std::swap(first, second);
    const auto& k = kCardKeys;
    if (first >= cards_) return base_.ShareOf(eval_.Evaluate7(board_ + k[a] + k[b]));
    // A card at position cards_ must not take this path: it is the spare that would fill the gap,
    // yet the hero holds it. The general case below handles that.
    if (second > cards_) {
        return without_[first].ShareOf(eval_.Evaluate7(withoutBoard_[first] + k[a] + k[b]));
    }
    // Card j of this hand's deal is top_[j + shift]: one place further down
    // from the first skipped card on, two from the second.
    auto shift = [&](int j) { return (j >= first) + (j >= second - 1); };
    HandKey board = board_;
    const bool boardMoves = first < 5;
    if (boardMoves) {
        for (int j = 0; j < 5; ++j) board += k[top_[j + shift(j)]];
        // board started as the old board and gained five cards, so taking the old one off leaves
        // just the new five.
        board = HandKey{board.counts - board_.counts, board.cards - board_.cards};
    }
    const HandValue hero = eval_.Evaluate7(board + k[a] + k[b]);
    int tied = 1;
    for (int o = 0; o < opponents_; ++o) {
        const int j = 5 + 2 * o;
        const int s1 = shift(j), s2 = shift(j + 1);
        HandValue v;
        // A stored value fits only if the board is unchanged and both cards moved by the same
        // amount: by 0 is even_[o], by 1 odd_[o], by 2 the next even hand.
        if (boardMoves || s1 != s2) {
            v = eval_.Evaluate7(board + k[top_[j + s1]] + k[top_[j + 1 + s2]]);
        } else {
            v = s1 == 0 ? even_[o] : s1 == 1 ? odd_[o] : even_[o + 1];
        }
        // One better opponent settles it, so the remaining seats need no evaluation.
        if (v > hero) return 0;
        tied += v == hero;
    }
    return kTieShare[tied];
}

void SharedDeal::ShareOfEveryClass(std::array<int, kClasses>& shares) const {
    // First every class as if neither of its cards were dealt; then the
    // classes that hold a dealt card.
    const auto& hands = ClassHands();
    for (int c = 0; c < kClasses; ++c)
        shares[c] = base_.ShareOf(eval_.Evaluate7(board_ + hands[c].key));
    const auto& holding = ClassesHolding();
    for (int p = 0; p < cards_; ++p) {
        for (const std::uint8_t c : holding[top_[p]]) {
            const ClassHand& h = hands[c];
            const int other = position_[top_[p] == h.a ? h.b : h.a];
            // The other card is out of reach, so a single gap is enough. At cards_ or earlier both
            // cards matter, and Share handles them when p is the earlier one. With cards at 3 and
            // 9 the class is done at p = 3 and passed over at p = 9.
            if (other > cards_) {
                shares[c] = without_[p].ShareOf(eval_.Evaluate7(withoutBoard_[p] + h.key));
            } else if (other > p) {
                shares[c] = Share(h.a, h.b);
            }  // else done with the other card
        }
    }
}

// Works out one hero's share directly, skipping a and b in the deck. For the same deck it gives
// what SharedDeal::Share gives, without the stored outcomes. Three opponents need 11 cards besides
// the hero's; fewer throw.
int ShareOfDeal(std::span<const Card> deck, Card a, Card b, int opponents) {
    const int needed = 5 + 2 * opponents;
    std::array<Card, kDeckSize> cards{};
    int n = 0;
    for (std::size_t i = 0; i < deck.size() && n < needed; ++i)
        if (deck[i] != a && deck[i] != b) cards[n++] = deck[i];
    if (n < needed) throw std::invalid_argument("too few cards for the deal");
    const Evaluator& eval = Evaluator::Get();
    const auto& k = kCardKeys;
    const HandKey board = k[cards[0]] + k[cards[1]] + k[cards[2]] + k[cards[3]] + k[cards[4]];
    const HandValue hero = eval.Evaluate7(board + k[a] + k[b]);
    int tied = 1;
    for (int o = 0; o < opponents; ++o) {
        const HandValue v = eval.Evaluate7(board + k[cards[5 + 2 * o]] + k[cards[6 + 2 * o]]);
        if (v > hero) return 0;
        tied += v == hero;
    }
    return kWholePot / tied;
}

namespace {

// A batch sum has 32 bits, so kBatch * kWholePot must stay below 2^32; with 4096 deals kWholePot
// must be under 1,048,576.
constexpr int kBatch = 4096;  // deals per batch

using BatchSums = std::array<std::uint32_t, kClasses>;  // shares of kWholePot
using SquareSums = std::array<std::uint64_t, kClasses>;

// Depends on the batch and not on the thread, so a run can be repeated with any thread count.
// Class -1, used for shared deals, makes the last term 0; real classes give it another value.
std::uint64_t BatchSeed(std::uint64_t seed, std::int64_t batch, int cls) {
    return seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(batch + 1)) ^
           (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(cls + 1));
}

// One deal shared by all classes per sample.
void RunSharedBatch(const MonteCarloOptions& o, std::int64_t batch, int deals, BatchSums& sums,
                    SquareSums& squares) {
    SharedDeal deal(o.opponents);
    const int used = deal.CardsUsed();
    std::array<Card, kDeckSize> deck{};
    for (int c = 0; c < kDeckSize; ++c) deck[c] = static_cast<Card>(c);
    Random rng(BatchSeed(o.seed, batch, -1));
    std::array<int, kClasses> shares{};
    // sums belongs to this batch and starts at zero, while squares keeps growing over all batches
    // of a thread.
    sums.fill(0);
    for (int s = 0; s < deals; ++s) {
        // Shuffles only the cards that are used. The deck keeps its order from the last sample,
        // which does no harm, since each place draws evenly from all cards not yet placed.
        for (int j = 0; j < used; ++j)
            std::swap(deck[j], deck[j + rng.Below(static_cast<std::uint32_t>(kDeckSize - j))]);
        deal.Deal(deck);
        deal.ShareOfEveryClass(shares);
        for (int c = 0; c < kClasses; ++c) {
            const auto share = static_cast<std::uint32_t>(shares[c]);
            sums[c] += share;
            squares[c] += std::uint64_t{share} * share;
        }
    }
}

// Every class its own deals, from its own generator.
void RunIndependentBatch(const MonteCarloOptions& o, std::int64_t batch, int deals, BatchSums& sums,
                         SquareSums& squares) {
    const int draw = 5 + 2 * o.opponents;
    sums.fill(0);
    for (int c = 0; c < kClasses; ++c) {
        const auto [h1, h2] = HeroCards(c);
        std::array<Card, kDeckSize - 2> deck{};
        int n = 0;
        for (int card = 0; card < kDeckSize; ++card)
            if (card != h1 && card != h2) deck[n++] = static_cast<Card>(card);
        // A generator per class and batch keeps a class's deals independent of the others.
        Random rng(BatchSeed(o.seed, batch, c));
        for (int s = 0; s < deals; ++s) {
            for (int j = 0; j < draw; ++j)
                std::swap(deck[j], deck[j + rng.Below(static_cast<std::uint32_t>(n - j))]);
            // The hero's cards are already out of the deck, so exactly draw cards are enough.
            const auto share = static_cast<std::uint32_t>(
                ShareOfDeal(std::span<const Card>(deck.data(), draw), h1, h2, o.opponents));
            sums[c] += share;
            squares[c] += std::uint64_t{share} * share;
        }
    }
}

}  // namespace

// Works in rounds: run more batches, recompute the statistics from all batches so far, and stop
// when the order is settled or the samples are used up. Without adaptive, one round runs
// everything.
MonteCarloEquity ComputeMonteCarlo(const MonteCarloOptions& o) {
    if (o.opponents < 1 || o.opponents > 9 || o.samples < 1) {
        throw std::invalid_argument("1 to 9 opponents and at least 1 sample");
    }
    Evaluator::Get();  // build the tables before the threads start
    // Rounds up, leaving the last batch short: 10,000 samples make 3 batches, the last with 1,808
    // deals.
    const std::int64_t capBatches = (o.samples + kBatch - 1) / kBatch;
    auto dealsIn = [&](std::int64_t b) {
        return static_cast<int>(std::min<std::int64_t>(kBatch, o.samples - b * kBatch));
    };
    std::vector<BatchSums> batches;
    SquareSums squares{};
    MonteCarloEquity result;
    std::int64_t done = 0;
    while (done < capBatches) {
        std::int64_t target = capBatches;
        // Grows by 32 batches or a quarter, whichever is more: 128 goes to 160, then to 200.
        // Longer runs thus check less often for their size.
        if (o.adaptive) target = std::min(capBatches, std::max(done + 32, done + done / 4));
        // Resized before the threads start, so the elements stay in place while each thread fills
        // its own batches.
        batches.resize(static_cast<std::size_t>(target));
        auto parts = RunOnThreads<SquareSums>(o.threads, [&](int t, int count) {
            SquareSums part{};
            for (std::int64_t b = done + t; b < target; b += count) {
                auto& sums = batches[static_cast<std::size_t>(b)];
                if (o.shared) {
                    RunSharedBatch(o, b, dealsIn(b), sums, part);
                } else {
                    RunIndependentBatch(o, b, dealsIn(b), sums, part);
                }
            }
            return part;
        });
        for (const auto& part : parts)
            for (int c = 0; c < kClasses; ++c) squares[c] += part[c];
        done = target;

        // Equities and their standard errors.
        std::int64_t n = 0;
        for (std::int64_t b = 0; b < done; ++b) n += dealsIn(b);
        std::array<double, kClasses> total{};
        for (const auto& sums : batches)
            for (int c = 0; c < kClasses; ++c) total[c] += sums[c];
        const double pot = kWholePot;
        for (int c = 0; c < kClasses; ++c) {
            const double mean = total[c] / n;
            // The sample variance from the sum of squares. Rounding can push a tiny one below
            // zero, which the square root must not see.
            const double variance =
                n > 1 ? std::max(0.0, (squares[c] - n * mean * mean) / (n - 1)) : 0.0;
            result.equity[c] = mean / pot;
            result.standardError[c] = std::sqrt(variance / n) / pot;
        }
        result.samples = n;

        // The order, and the error of each neighbour difference from the
        // spread of its batch sums around the overall difference.
        result.order.resize(kClasses);
        std::iota(result.order.begin(), result.order.end(), 0);
        // Classes with equal equity stay in index order, so the ranking is repeatable.
        std::stable_sort(result.order.begin(), result.order.end(),
                         [&](int a, int b) { return result.equity[a] > result.equity[b]; });
        result.neighbourError.assign(kClasses - 1, 0.0);
        result.unsettled = 0;
        const auto batchCount = static_cast<double>(batches.size());
        for (int p = 0; p + 1 < kClasses; ++p) {
            const int a = result.order[p], b = result.order[p + 1];
            const double d = (total[a] - total[b]) / n;
            double spread = 0;
            for (std::int64_t k = 0; k < done; ++k) {
                const auto& sums = batches[static_cast<std::size_t>(k)];
                // Each batch is compared with what the overall difference predicts for its own
                // number of deals, which allows for the short last batch. Taking the difference
                // first keeps the link between classes that share deals, which two separate
                // standard errors would lose.
                const double x = (double(sums[a]) - double(sums[b])) - dealsIn(k) * d;
                spread += x * x;
            }
            // The factor corrects for measuring around a mean from the same batches. One batch
            // shows no spread, so its error is infinite and only tieTolerance can settle a pair.
            const double error = batchCount > 1
                                     ? std::sqrt(spread * batchCount / (batchCount - 1)) / n / pot
                                     : INFINITY;
            result.neighbourError[p] = error;
            const double diff = d / pot;
            // Sorting makes diff nonnegative. Pairs closer than tieTolerance count as settled, as
            // otherwise equal classes would keep an adaptive run going to its cap.
            const bool settled = diff >= o.settleZ * error || diff < o.tieTolerance;
            result.unsettled += !settled;
        }
        if (o.adaptive && result.unsettled == 0) break;
    }
    return result;
}

}  // namespace kibbo::rank
