#include "app/PairEntry.h"

#include <array>

#include "ranking/HandRanking.h"

namespace kibbo {
namespace {

// Rank character of each button of the Command2 array, by index.
constexpr std::array<char16_t, 13> kRankOfButton = {u'2', u'3', u'4', u'5', u'6', u'7', u'8',
                                                    u'9', u'T', u'J', u'Q', u'K', u'A'};

// Upper case for the letters a pair can be typed with and for the Latin-1
// letters; every other character stays as it is.
std::u16string UpperCase(std::u16string text) {
    for (char16_t& c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7)) {
            c = static_cast<char16_t>(c - 0x20);
        } else if (c == 0x00FF) {
            c = 0x0178;
        }
    }
    return text;
}

}  // namespace

PairEntry::PairEntry(TextBox& txtPair, TextBox& txtSuited, TextBox& txtUnSuited)
    : txtPair_(txtPair), txtSuited_(txtSuited), txtUnSuited_(txtUnSuited) {}

void PairEntry::Activate() {
    if (txtPair_.Text().empty()) return;
    txtPair_.SetFocus();
    txtPair_.SelectAll();
}

void PairEntry::Selected() {
    if (!focusingBack_ && !txtPair_.Text().empty()) txtPair_.SelectAll();
}

void PairEntry::FocusBack() {
    focusingBack_ = true;
    txtPair_.SetFocus();
    focusingBack_ = false;
}

void PairEntry::Changed() {
    txtUnSuited_.SetText(u"");
    txtSuited_.SetText(u"");
    if (txtPair_.Text().size() < 2) return;
    txtPair_.SelectAll();
    // A text that changes here runs this handler once more, nested, on the
    // upper-case text; setting the same text again runs nothing, which ends it.
    txtPair_.SetText(UpperCase(txtPair_.Text()));
    const std::u16string text = txtPair_.Text();
    auto [unsuited, suited] = LookupHand(colHands_, text);
    txtUnSuited_.SetText(unsuited);
    txtSuited_.SetText(suited);
}

void PairEntry::RankClicked(std::int16_t Index) {
    if (Index < 0 || Index >= static_cast<std::int16_t>(kRankOfButton.size())) return;
    const char16_t rank = kRankOfButton[static_cast<std::size_t>(Index)];
    if (sFirstRank_.empty()) {
        sFirstRank_ = std::u16string(1, rank);
        txtPair_.SetText(sFirstRank_);
    } else {
        sFirstRank_.push_back(rank);
        txtPair_.SetText(sFirstRank_);  // the lookup runs inside, before the rank is cleared
        sFirstRank_.clear();
    }
    // The button took the focus with the click: it goes back to the pair
    // box, its text selected, so that the next pair is typed over it.
    txtPair_.SetFocus();
    txtPair_.SelectAll();
}

void PairEntry::ShowLookup() {
    const std::u16string text = txtPair_.Text();
    if (text.size() < 2) return;  // no pair yet: both results are empty
    auto [unsuited, suited] = LookupHand(colHands_, UpperCase(text));
    txtUnSuited_.SetText(unsuited);
    txtSuited_.SetText(suited);
}

}  // namespace kibbo
