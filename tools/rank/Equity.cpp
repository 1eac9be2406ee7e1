#include "Equity.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>

namespace kibbo::rank {

namespace {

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
    threads = std::max(1, threads);
    std::vector<R> results(threads);
    std::vector<std::thread> pool;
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

std::vector<WeightedBoard> CanonicalBoards() {
    std::vector<WeightedBoard> boards;
    ForEachBoard([&](const Board& b) {
        std::array<unsigned, kSuits> masks{};
        for (Card c : b) masks[SuitOf(c)] |= 1u << RankOf(c);
        if (!std::is_sorted(masks.begin(), masks.end(), std::greater<>())) return;
        // 4! renamings of the suits, divided by k! for every k suits with equal rank sets.
        std::uint32_t weight = 24;
        for (int i = 0, run = 1; i < kSuits; ++i) {
            run = (i > 0 && masks[i] == masks[i - 1]) ? run + 1 : 1;
            weight /= static_cast<std::uint32_t>(run);
        }
        boards.push_back({b, weight});
    });
    return boards;
}

std::vector<WeightedBoard> AllBoards() {
    std::vector<WeightedBoard> boards;
    boards.reserve(2598960);
    ForEachBoard([&](const Board& b) { boards.push_back({b, 1}); });
    return boards;
}

BoardScorer::BoardScorer() : eval_(Evaluator::Get()) {
    for (int c = 0; c < kDeckSize; ++c) keys_[c] = Evaluator::KeyOf(static_cast<Card>(c));
    entries_.resize(kHoleCombos);
    sorted_.resize(kHoleCombos);
}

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
        entries_[n++] = static_cast<std::uint32_t>(v) << 16 | static_cast<std::uint32_t>(i);
    }

    // Two counting passes over the 13-bit value: low 7 bits, then high 6.
    std::array<std::uint32_t, 128> low{};
    std::array<std::uint32_t, 64> high{};
    for (std::size_t k = 0; k < n; ++k) {
        ++low[(entries_[k] >> 16) & 127];
        ++high[entries_[k] >> 23];
    }
    auto toStarts = [](auto& counts) {  // counts -> first position of each bucket
        std::uint32_t start = 0;
        for (auto& c : counts) start += std::exchange(c, start);
    };
    toStarts(low);
    toStarts(high);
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
            std::uint32_t wins = belowAll - below[a] - below[b];
            std::uint32_t ties = size - inGroup[a] - inGroup[b] + 1;
            scores[i] = 2 * wins + ties;
        }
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

void AddScores(std::span<const std::uint32_t, kHoleCombos> scores, std::uint64_t weight,
               ClassTotals& totals) {
    const auto& classOf = ClassOfCombo();
    for (int i = 0; i < kHoleCombos; ++i) totals[classOf[i]] += weight * scores[i];
}

double ExactEquity::Equity(int classIndex) const {
    const double combos = HandClass::FromIndex(classIndex).Combos();
    return static_cast<double>(doubled[classIndex]) / (2.0 * combos * kMatchupsPerCombo);
}

bool ExactEquity::Stronger(int a, int b) const {
    // doubled[a] / combos(a) > doubled[b] / combos(b), in integers.
    using Wide = unsigned __int128;
    return Wide{doubled[a]} * HandClass::FromIndex(b).Combos() >
           Wide{doubled[b]} * HandClass::FromIndex(a).Combos();
}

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

MonteCarloEquity ComputeMonteCarlo(int opponents, int samples, std::uint64_t seed, int threads) {
    if (opponents < 1 || opponents > 9 || samples < 2) {
        throw std::invalid_argument("1 to 9 opponents and at least 2 samples");
    }
    const Evaluator& eval = Evaluator::Get();
    auto parts = RunOnThreads<MonteCarloEquity>(threads, [&](int t, int count) {
        MonteCarloEquity part;
        std::array<HandKey, kDeckSize> keys{};
        for (int c = 0; c < kDeckSize; ++c) keys[c] = Evaluator::KeyOf(static_cast<Card>(c));
        for (int cls = t; cls < kClasses; cls += count) {
            const HandClass hand = HandClass::FromIndex(cls);
            const Card h1 = MakeCard(hand.high, 0);
            const Card h2 = MakeCard(hand.low, hand.suited ? 0 : 1);
            std::array<Card, kDeckSize - 2> deck{};
            int n = 0;
            for (int c = 0; c < kDeckSize; ++c)
                if (c != h1 && c != h2) deck[n++] = static_cast<Card>(c);
            const HandKey heroKey = keys[h1] + keys[h2];
            const int draw = 5 + 2 * opponents;
            Random rng(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(cls + 1)));
            double sum = 0, sumSquares = 0;
            for (int s = 0; s < samples; ++s) {
                for (int j = 0; j < draw; ++j) {
                    std::swap(deck[j], deck[j + rng.Below(static_cast<std::uint32_t>(n - j))]);
                }
                HandKey board =
                    keys[deck[0]] + keys[deck[1]] + keys[deck[2]] + keys[deck[3]] + keys[deck[4]];
                const HandValue hero = eval.Evaluate7(board + heroKey);
                int tied = 1;
                bool beaten = false;
                for (int o = 0; o < opponents && !beaten; ++o) {
                    HandValue v =
                        eval.Evaluate7(board + keys[deck[5 + 2 * o]] + keys[deck[6 + 2 * o]]);
                    beaten = v > hero;
                    tied += v == hero;
                }
                const double share = beaten ? 0.0 : 1.0 / tied;
                sum += share;
                sumSquares += share * share;
            }
            const double mean = sum / samples;
            const double variance =
                std::max(0.0, (sumSquares - samples * mean * mean) / (samples - 1));
            part.equity[cls] = mean;
            part.standardError[cls] = std::sqrt(variance / samples);
        }
        return part;
    });
    MonteCarloEquity result;
    for (int cls = 0; cls < kClasses; ++cls) {
        const auto& owner = parts[static_cast<std::size_t>(cls) % parts.size()];
        result.equity[cls] = owner.equity[cls];
        result.standardError[cls] = owner.standardError[cls];
    }
    return result;
}

}  // namespace kibbo::rank
