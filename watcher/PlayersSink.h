// The action sink of one table: each action line goes into the player table
// under the street that the table's owner keeps (the parser moves it on as
// the dealer announces streets), as the player's last action at that table,
// and what it adds to the player's hands, by the table's hand, into the
// player table too; the down cards start the table's next hand.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "stats/Players.h"
#include "stats/TableHand.h"
#include "watcher/ActionParser.h"

namespace kibbo {

class PlayersSink : public ActionSink {
public:
    // Counts into players for the table numbered `table` (1 to 12; 0: at
    // none), whose street and hand are the given ones.
    PlayersSink(Players& players, const std::u16string& street, TableHand& hand, std::uint8_t table)
        : players_(players), street_(street), hand_(hand), table_(table) {}
    void RecordAction(std::u16string_view sName, std::u16string_view sAction) override {
        const int number = players_.RecordAction(sName, sAction, street_, table_);
        if (number >= 0) players_.CountHand(number, hand_.Act(number, sAction, street_));
    }
    void HandStarted() override { hand_.Start(); }

private:
    Players& players_;
    const std::u16string& street_;
    TableHand& hand_;
    std::uint8_t table_;
};

}  // namespace kibbo
