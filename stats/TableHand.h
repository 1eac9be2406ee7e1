// The hand in progress at one table: who has taken part in it so far, and
// which of them called, bet or raised before the flop (VPIP) and which bet or
// raised then (PFR). Each watched table owns one. It keeps only these marks
// of the one hand; what an action adds to a player's totals it hands back,
// for the player table to count (Players::CountHand).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "stats/Players.h"

namespace kibbo {

class TableHand {
public:
    // The dealer's "** Dealing down cards **": a new hand, in which no one has
    // taken part yet.
    void Start();
    // No hand in progress: until the next Start, actions count in no hand.
    // So it is before the first hand that the table saw start, and after the
    // table lost track of its chat's lines.
    void End();
    bool InProgress() const { return inProgress_; }

    // The player of record `number` (in the player table that the table
    // counts into) acted with `action` under `street`: what that adds to
    // their hands. While a hand is in progress, their first action in it,
    // whatever its word ("posts" too), makes the hand one they took part in;
    // "calls", "bets" or "raises" under "preflop" makes it a VPIP hand, and
    // "bets" or "raises" there a PFR hand; each once a hand. Nothing while no
    // hand is in progress, or for a number below 0.
    HandNews Act(int number, std::u16string_view action, std::u16string_view street);

private:
    // Forgets every mark of the hand.
    void Clear();

    bool inProgress_ = false;
    std::vector<std::uint8_t> marks_;  // by record number: the HandNews bits so far
    std::vector<int> marked_;          // the record numbers whose marks are set
};

}  // namespace kibbo
