// The hand evaluator against published counts, against the best of its
// five-card subsets, and on hands that trip up evaluators.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <random>
#include <string>
#include <vector>

#include "support/Sanitized.h"
#include "tools/rank/Evaluator.h"
#include "tools/rank/HashEvaluator.h"

namespace kibbo::rank {
namespace {

using kibbo::test_support::kSanitized;

const Evaluator& Eval() { return Evaluator::Get(); }

// Best value of any five of the cards, by the table-free reference.
HandValue BestOfFives(const std::vector<Card>& cards) {
    const unsigned n = static_cast<unsigned>(cards.size());
    HandValue best = 0;
    for (unsigned pick = 0; pick < (1u << n); ++pick) {
        if (std::popcount(pick) != 5) continue;
        std::array<Card, 5> five{};
        int k = 0;
        for (unsigned i = 0; i < n; ++i)
            if (pick & (1u << i)) five[k++] = cards[i];
        best = std::max(best, Eval().ValueOfCode(ReferenceCode(five)));
    }
    return best;
}

struct CategoryFigures {
    Category category;
    std::uint64_t fiveCardHands;
    int fiveCardValues;
    std::uint64_t sevenCardHands;
};

// Published counts for the full deck.
constexpr std::array<CategoryFigures, kCategories> kPublished = {{
    {Category::kHighCard, 1302540, 1277, 23294460},
    {Category::kOnePair, 1098240, 2860, 58627800},
    {Category::kTwoPair, 123552, 858, 31433400},
    {Category::kThreeOfAKind, 54912, 858, 6461620},
    {Category::kStraight, 10200, 10, 6180020},
    {Category::kFlush, 5108, 1277, 4047644},
    {Category::kFullHouse, 3744, 156, 3473184},
    {Category::kFourOfAKind, 624, 156, 224848},
    {Category::kStraightFlush, 40, 10, 41584},
}};

TEST(Evaluator, EveryFiveCardHandMatchesReferenceAndPublishedCounts) {
    std::array<std::uint64_t, kCategories> hands{};
    std::vector<bool> seen(Eval().DistinctValues() + 1, false);
    std::array<Card, 5> c{};
    std::uint64_t mismatches = 0;
    for (c[0] = 0; c[0] < kDeckSize; ++c[0])
        for (c[1] = c[0] + 1; c[1] < kDeckSize; ++c[1])
            for (c[2] = c[1] + 1; c[2] < kDeckSize; ++c[2])
                for (c[3] = c[2] + 1; c[3] < kDeckSize; ++c[3])
                    for (c[4] = c[3] + 1; c[4] < kDeckSize; ++c[4]) {
                        HandValue v = Eval().Evaluate(c);
                        mismatches += v != Eval().ValueOfCode(ReferenceCode(c));
                        auto cat = static_cast<int>(Eval().CategoryOf(v));
                        ++hands[cat];
                        seen[v] = true;
                    }
    EXPECT_EQ(mismatches, 0u);
    std::array<int, kCategories> values{};
    for (int v = 1; v <= Eval().DistinctValues(); ++v) {
        values[static_cast<int>(Eval().CategoryOf(static_cast<HandValue>(v)))] += seen[v];
    }
    int distinct = 0;
    for (const auto& f : kPublished) {
        auto cat = static_cast<int>(f.category);
        EXPECT_EQ(hands[cat], f.fiveCardHands) << CategoryName(f.category);
        EXPECT_EQ(values[cat], f.fiveCardValues) << CategoryName(f.category);
        distinct += values[cat];
    }
    EXPECT_EQ(distinct, 7462);
    EXPECT_EQ(Eval().DistinctValues(), 7462);
}

TEST(Evaluator, EverySevenCardHandMatchesPublishedCounts) {
    if (kSanitized) GTEST_SKIP() << "133,784,560 hands: run natively only";
    const Evaluator& ev = Eval();
    std::array<HandKey, kDeckSize> key{};
    for (int c = 0; c < kDeckSize; ++c) key[c] = Evaluator::KeyOf(static_cast<Card>(c));
    std::vector<std::uint64_t> byValue(ev.DistinctValues() + 1, 0);
    for (int a = 0; a < kDeckSize; ++a)
        for (int b = a + 1; b < kDeckSize; ++b) {
            HandKey kb = key[a] + key[b];
            for (int c = b + 1; c < kDeckSize; ++c) {
                HandKey kc = kb + key[c];
                for (int d = c + 1; d < kDeckSize; ++d) {
                    HandKey kd = kc + key[d];
                    for (int e = d + 1; e < kDeckSize; ++e) {
                        HandKey ke = kd + key[e];
                        for (int f = e + 1; f < kDeckSize; ++f) {
                            HandKey kf = ke + key[f];
                            for (int g = f + 1; g < kDeckSize; ++g)
                                ++byValue[ev.Evaluate7(kf + key[g])];
                        }
                    }
                }
            }
        }
    std::array<std::uint64_t, kCategories> hands{};
    std::uint64_t total = 0;
    int distinct = 0;
    EXPECT_EQ(byValue[0], 0u);
    for (int v = 1; v <= ev.DistinctValues(); ++v) {
        hands[static_cast<int>(ev.CategoryOf(static_cast<HandValue>(v)))] += byValue[v];
        total += byValue[v];
        distinct += byValue[v] != 0;
    }
    EXPECT_EQ(total, 133784560u);
    for (const auto& f : kPublished) {
        EXPECT_EQ(hands[static_cast<int>(f.category)], f.sevenCardHands)
            << CategoryName(f.category);
    }
    EXPECT_EQ(distinct, 4824);  // five-card values that can be the best of seven cards
}

// Every seven-card hand is ordered as the previous evaluator orders it, ties
// included: the map from its values to Evaluator's values is a function (a
// tie stays a tie) and strictly increasing (no two values merge, no order
// flips). Natively every one of the 133,784,560 hands (a second or two);
// under the sanitizers the hands of the 26 lowest cards (deuces to eights,
// every suit).
TEST(Evaluator, OrdersEverySevenCardHandAsThePreviousEvaluator) {
    const int deck = kSanitized ? 26 : kDeckSize;
    const Evaluator& ev = Eval();
    const HashEvaluator& previous = HashEvaluator::Get();
    std::array<HandKey, kDeckSize> key{};
    std::array<HashKey, kDeckSize> oldKey{};
    for (int c = 0; c < kDeckSize; ++c) {
        key[c] = Evaluator::KeyOf(static_cast<Card>(c));
        oldKey[c] = HashEvaluator::KeyOf(static_cast<Card>(c));
    }
    std::vector<int> newOfOld(ev.DistinctValues() + 1, -1);
    std::uint64_t hands = 0, split = 0;
    std::array<int, 7> c{};
    auto check = [&](const HandKey& k, const HashKey& o) {
        const HandValue now = ev.Evaluate7(k), before = previous.Evaluate7(o);
        int& seen = newOfOld[before];
        if (seen < 0) seen = now;
        split += seen != now;
        ++hands;
    };
    for (c[0] = 0; c[0] < deck; ++c[0])
        for (c[1] = c[0] + 1; c[1] < deck; ++c[1])
            for (c[2] = c[1] + 1; c[2] < deck; ++c[2])
                for (c[3] = c[2] + 1; c[3] < deck; ++c[3])
                    for (c[4] = c[3] + 1; c[4] < deck; ++c[4]) {
                        const HandKey k5 =
                            key[c[0]] + key[c[1]] + key[c[2]] + key[c[3]] + key[c[4]];
                        const HashKey o5 = oldKey[c[0]] + oldKey[c[1]] + oldKey[c[2]] +
                                           oldKey[c[3]] + oldKey[c[4]];
                        for (c[5] = c[4] + 1; c[5] < deck; ++c[5])
                            for (c[6] = c[5] + 1; c[6] < deck; ++c[6])
                                check(k5 + key[c[5]] + key[c[6]], o5 + oldKey[c[5]] + oldKey[c[6]]);
                    }
    EXPECT_EQ(hands, kSanitized ? 657800u : 133784560u);
    EXPECT_EQ(split, 0u) << "hands that tie before and not now";
    int last = -1, flips = 0;
    for (int v : newOfOld) {
        if (v < 0) continue;
        flips += v <= last;
        last = v;
    }
    EXPECT_EQ(flips, 0) << "values out of order or merged";
}

// Random hands from the whole deck, and from two suits only (flushes and
// straight flushes in plenty): the seven-card value, and the six-card value
// of the first six cards, equal the best of their five-card subsets.
TEST(Evaluator, SevenAndSixCardValuesAreTheBestOfTheirFiveCardSubsets) {
    const int samples = kSanitized ? 20000 : 200000;
    std::mt19937_64 rng(20261213);
    std::vector<Card> deck(kDeckSize), twoSuits;
    for (int c = 0; c < kDeckSize; ++c) {
        deck[c] = static_cast<Card>(c);
        if (SuitOf(static_cast<Card>(c)) < 2) twoSuits.push_back(static_cast<Card>(c));
    }
    int failures = 0;
    for (int s = 0; s < samples && failures < 5; ++s) {
        std::vector<Card>& from = (s % 2 == 0) ? deck : twoSuits;
        std::shuffle(from.begin(), from.end(), rng);
        std::vector<Card> seven(from.begin(), from.begin() + 7);
        std::vector<Card> six(from.begin(), from.begin() + 6);
        std::array<Card, 7> arr{};
        std::copy(seven.begin(), seven.end(), arr.begin());
        HandValue expected7 = BestOfFives(seven);
        HandValue expected6 = BestOfFives(six);
        if (Eval().Evaluate7(arr) != expected7 || Eval().Evaluate(seven) != expected7 ||
            Eval().Evaluate(six) != expected6) {
            ++failures;
            std::string names;
            for (Card c : seven) names += CardName(c) + " ";
            ADD_FAILURE() << "hand " << names;
        }
    }
}

struct Duel {
    const char* a;
    Category categoryA;
    char relation;  // '>' a beats b, '=' they tie, '<' b beats a
    const char* b;
    Category categoryB;
};

TEST(Evaluator, TrickyHands) {
    using enum Category;
    const Duel duels[] = {
        // The wheel is the lowest straight, but still a straight.
        {"Ah 2c 3d 4s 5h 9c Kd", kStraight, '<', "2h 3c 4d 5s 6h 9c Kd", kStraight},
        {"Ah 2c 3d 4s 5h 9c Kd", kStraight, '>', "Ah Ac Ad 4s 6h 9c Kd", kThreeOfAKind},
        {"Ah 2d 3c 4s 5h 6d Kc", kStraight, '=', "2h 3d 4c 5s 6h Td Kc", kStraight},
        {"Ah 2h 3h 4h 5h Kc Kd", kStraightFlush, '<', "2h 3h 4h 5h 6h Kc Kd", kStraightFlush},
        // No wrap-around: J-Q-K-A-2 and Q-K-A-2-3 are no straights.
        {"Jh Qc Kd As 2h 5c 7d", kHighCard, '<', "Th Jc Qd Ks Ah 5c 7d", kStraight},
        {"Qh Kc Ad 2s 3h 8c 9d", kHighCard, '>', "Qh Kc Ad 2s 3h 8c 7d", kHighCard},
        // Kickers: only the best five cards count.
        {"Ah Ad Kc 9s 7h 4c 2d", kOnePair, '>', "Ah Ad Qc 9s 7h 4c 2d", kOnePair},
        {"Ah Ad Kc 9s 7h 4c 2d", kOnePair, '=', "Ah Ad Kc 9s 7h 5c 3d", kOnePair},
        {"Ac Kd Qh Js 9c 3d 2h", kHighCard, '=', "Ac Kd Qh Js 9c 4d 2h", kHighCard},
        {"Ac Kd Qh Js 9c 3d 2h", kHighCard, '>', "Ac Kd Qh Js 8c 7d 6h", kHighCard},
        // A third pair plays only as a kicker.
        {"Ah Ad Kh Kd 5c 5s 4h", kTwoPair, '=', "Ah Ad Kh Kd 5c 3s 2h", kTwoPair},
        {"Ah Ad Kh Kd 5c 5s Jh", kTwoPair, '=', "Ah Ad Kh Kd Jc 3s 2h", kTwoPair},
        {"Ah Ad Kh Kd 5c 5s Jh", kTwoPair, '<', "Ah Ad Kh Kd Qc 3s 2h", kTwoPair},
        {"Ah Ad 3h 3d 2c 2s Kh", kTwoPair, '>', "Ah Ad 3h 3d 2c Qs Jh", kTwoPair},
        // Two sets of trips make a full house of the higher over the lower.
        {"7h 7d 7c Ks Kh Kc 2d", kFullHouse, '=', "Kh Kd Kc 7s 7h 2c 2d", kFullHouse},
        {"Qh Qd Qc 4s 4h 4c Ad", kFullHouse, '<', "Qh Qd Qc 5s 5h 2c 2d", kFullHouse},
        {"Qh Qd Qc 5s 5h 9c 9d", kFullHouse, '=', "Qh Qd Qc 9s 9h 2c 3d", kFullHouse},
        {"Qh Qd Qc 2s 2h Ac Kd", kFullHouse, '>', "Jh Jd Jc As Ah Kc Kd", kFullHouse},
        // Quads take the best of the other three as kicker.
        {"9h 9d 9c 9s Kh Kd Kc", kFourOfAKind, '=', "9h 9d 9c 9s Kh 2d 3c", kFourOfAKind},
        {"9h 9d 9c 9s Kh 2d 3c", kFourOfAKind, '<', "9h 9d 9c 9s Ah 2d 3c", kFourOfAKind},
        // Flushes: the best five suited cards; a flush beats a straight.
        {"2h 5h 7h 9h Jh Tc 8d", kFlush, '>', "Ts Jd 9c 8h Qd 2c 3c", kStraight},
        {"Ah Kh 9h 7h 5h 3h 2c", kFlush, '=', "Ah Kh 9h 7h 5h 4c 2c", kFlush},
        {"Ah Kh 9h 7h 6h 3h 2c", kFlush, '>', "Ah Kh 9h 7h 5h 4h 3h", kFlush},
        // A straight flush needs five suited cards in a row, off-suit cards aside.
        {"3h 4h 5h 6h 7c 2h Kd", kStraightFlush, '>', "4h 5h 6h 7h 8c 2h Kd", kFlush},
        {"Ah Kh Qh Jh Th 9h 8h", kStraightFlush, '>', "Kh Qh Jh Th 9h 8h 2c", kStraightFlush},
        // Straights: a pair inside does not matter, six in a row play the top five.
        {"4h 5d 6c 7s 8h 8d 2c", kStraight, '>', "4h 5d 6c 7s 3h 3d 2c", kStraight},
        {"3h 4d 5c 6s 7h 8d Kc", kStraight, '>', "3h 4d 5c 6s 7h Qd Kc", kStraight},
    };
    auto value = [](const char* text) {
        std::vector<Card> cards = ParseCards(text);
        HandValue v = Eval().Evaluate(cards);
        EXPECT_EQ(v, BestOfFives(cards)) << text;
        return v;
    };
    for (const Duel& d : duels) {
        HandValue a = value(d.a);
        HandValue b = value(d.b);
        EXPECT_EQ(Eval().CategoryOf(a), d.categoryA) << d.a;
        EXPECT_EQ(Eval().CategoryOf(b), d.categoryB) << d.b;
        char relation = a > b ? '>' : (a == b ? '=' : '<');
        EXPECT_EQ(relation, d.relation) << d.a << " vs " << d.b;
    }
}

}  // namespace
}  // namespace kibbo::rank
