/*
 * Converts cards and starting hands between text, numbers and table positions. Parsing turns
 * characters into ranks and suits by their place in the header's strings and throws on bad text.
 * Hand classes are normalised to higher rank first, so that each has one chart cell. The numbering
 * of two-card hands comes from one table, built on first use and shared by HoleCombos and
 * ComboIndex.
 */
#include "Cards.h"

#include <stdexcept>

namespace kibbo::rank {

namespace {

int RankFromChar(char c) {
    auto pos = kRankChars.find(c);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

// Lists pairs with the lower card first: (0,1) is 0, (0,51) is 50 and (1,2) is 51. The reverse
// table is filled both ways, so card order does not matter; a card paired with itself gives -1.
struct ComboTables {
    std::array<std::array<Card, 2>, kHoleCombos> combos{};
    std::array<std::array<std::int16_t, kDeckSize>, kDeckSize> index{};
    ComboTables() {
        int i = 0;
        for (int a = 0; a < kDeckSize; ++a) {
            for (int b = a + 1; b < kDeckSize; ++b) {
                combos[i] = {static_cast<Card>(a), static_cast<Card>(b)};
                index[a][b] = index[b][a] = static_cast<std::int16_t>(i);
                ++i;
            }
            index[a][a] = -1;
        }
    }
};

// Initialised once, even when threads make the first call together.
const ComboTables& Combos() {
    static const ComboTables tables;
    return tables;
}

}  // namespace

Card ParseCard(std::string_view text) {
    if (text.size() == 2) {
        int rank = RankFromChar(text[0]);
        auto suit = kSuitChars.find(text[1]);
        if (rank >= 0 && suit != std::string_view::npos) {
            return MakeCard(rank, static_cast<int>(suit));
        }
    }
    throw std::invalid_argument("not a card: " + std::string(text));
}

// Runs of blanks are skipped, and text without cards gives an empty vector.
std::vector<Card> ParseCards(std::string_view text) {
    std::vector<Card> cards;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        auto end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        cards.push_back(ParseCard(text.substr(pos, end - pos)));
        pos = end;
    }
    return cards;
}

std::string CardName(Card c) { return {kRankChars[RankOf(c)], kSuitChars[SuitOf(c)]}; }

std::string HandClass::Name() const {
    std::string name{kRankChars[high], kRankChars[low]};
    if (suited) name += 's';
    return name;
}

// Undoes Index(), which must lie in 0 to 168. Index 1 is row 0, column 1: AKs. Index 13 is row 1,
// column 0: AK unsuited.
HandClass HandClass::FromIndex(int index) {
    int row = index / kRanks;
    int col = index % kRanks;
    if (row <= col) return {12 - row, 12 - col, row != col};
    return {12 - col, 12 - row, false};
}

HandClass HandClass::Of(Card a, Card b) {
    int ra = RankOf(a);
    int rb = RankOf(b);
    if (ra < rb) std::swap(ra, rb);
    return {ra, rb, ra != rb && SuitOf(a) == SuitOf(b)};
}

HandClass HandClass::Parse(std::string_view name) {
    int a = name.size() >= 2 ? RankFromChar(name[0]) : -1;
    int b = name.size() >= 2 ? RankFromChar(name[1]) : -1;
    bool ok = a >= 0 && b >= 0 && name.size() <= 3;
    bool suited = false;
    if (ok && name.size() == 3) {
        suited = name[2] == 's';
        // A pair takes no mark, so "AAs" and "AAo" are refused.
        ok = a != b && (name[2] == 's' || name[2] == 'o');
    }
    if (!ok) throw std::invalid_argument("not a starting hand: " + std::string(name));
    if (a < b) std::swap(a, b);
    return {a, b, suited};
}

const std::array<std::array<Card, 2>, kHoleCombos>& HoleCombos() { return Combos().combos; }

int ComboIndex(Card a, Card b) { return Combos().index[a][b]; }

}  // namespace kibbo::rank
