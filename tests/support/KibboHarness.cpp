#include "support/KibboHarness.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace kibbo::test {

std::vector<std::u16string> RankedHands() {
    constexpr std::u16string_view kRanks = u"23456789TJQKA";
    struct Hand {
        int score;
        std::u16string name;
    };
    std::vector<Hand> hands;
    for (int hi = 12; hi >= 0; --hi) {
        for (int lo = hi; lo >= 0; --lo) {
            std::u16string name{kRanks[hi], kRanks[lo]};
            if (hi == lo) {
                hands.push_back({1000 + 40 * hi, name});
                continue;
            }
            // Ace-king gives 360 + 132 - 6 = 486, or 511 suited, so even the lowest pair, at 1000,
            // ranks above it.
            const int base = 30 * hi + 12 * lo - 6 * (hi - lo);
            hands.push_back({base + 25, name + u"s"});
            hands.push_back({base, name});
        }
    }
    // Equal scores occur (A5 and J9 both get 342); stability keeps the higher first card ahead.
    std::stable_sort(hands.begin(), hands.end(),
                     [](const Hand& a, const Hand& b) { return a.score > b.score; });
    std::vector<std::u16string> names;
    for (const Hand& h : hands) names.push_back(h.name);
    return names;
}

std::u16string RankingFileText(const std::vector<std::u16string>& hands) {
    std::u16string text;
    for (std::size_t i = 0; i < hands.size(); ++i) {
        text += hands[i];
        text += (i % 13 == 12 || i + 1 == hands.size()) ? u"\r\n" : u",";
    }
    return text;
}

std::u16string ExpectedPercentile(const std::vector<std::u16string>& hands,
                                  std::u16string_view hand) {
    if (hand.empty()) return {};
    int position = 0;
    for (std::size_t i = 0; i < hands.size() && i < 169; ++i) {
        if (hands[i] == hand) position = static_cast<int>(i) + 1;
    }
    if (position == 0) return {};
    std::u16string digits;
    // Integer division rounds down: position 1 gives 100, 2 gives 99 and 169 gives 0.
    for (char c : std::to_string((170 - position) * 100 / 169)) digits.push_back(char16_t(c));
    return digits + u"%";
}

KibboHarness::KibboHarness(std::vector<std::u16string> rankingIn) : ranking(std::move(rankingIn)) {
    if (!ranking.empty()) desk.files[RankingPath()] = RankingFileText(ranking);
    txtPair.onChange = [this] { form.txtPair_Change(); };
    txtPair.onGotFocus = [this] { form.txtPair_GotFocus(); };
    desk.ownDeactivated = [this] { txtPair.LoseFocus(); };
}

void KibboHarness::Start() {
    form.Form_Load();
    if (!form.IsUnloaded()) form.Form_Activate();
}

}  // namespace kibbo::test
