// The pair entry: two ranks typed into the pair box or clicked on the rank
// buttons, and the hand's two percentiles in the result boxes, looked up in
// the ranking in use.
#pragma once

#include <cstdint>
#include <string>

#include "platform/OwnWindow.h"
#include "text/TokenList.h"

namespace kibbo {

class PairEntry {
public:
    PairEntry(TextBox& txtPair, TextBox& txtSuited, TextBox& txtUnSuited);

    // The ranking to look hands up in from now on.
    void UseRanking(TokenList colHands) { colHands_ = std::move(colHands); }
    const TokenList& Ranking() const { return colHands_; }

    // The window is first shown, or takes the focus: the pair box's text is
    // selected, so that the next pair is typed over it.
    void Activate();
    void Selected();
    // The window is in front again after the notes were typed: the pair box
    // has the focus back, with the selection it had (its got-focus handler
    // selects nothing meanwhile).
    void FocusBack();
    // The pair box's text changed (typed or set).
    void Changed();
    // The rank button Index (0 for the two, 12 for the ace) was clicked: the
    // pair box shows the rank, or the pair, and has the focus back, its text
    // selected.
    void RankClicked(std::int16_t Index);
    // The results for the pair now in the box, from the ranking in use.
    void ShowLookup();

    // The first of two ranks clicked; empty when none is pending.
    const std::u16string& FirstRank() const { return sFirstRank_; }

private:
    TextBox& txtPair_;
    TextBox& txtSuited_;
    TextBox& txtUnSuited_;
    TokenList colHands_;
    std::u16string sFirstRank_;
    bool focusingBack_ = false;  // inside FocusBack
};

}  // namespace kibbo
