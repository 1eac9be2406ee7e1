// The action sink of one table: each action line goes into the player table
// under the street that the table's owner keeps (the parser moves it on as
// the dealer announces streets).
#pragma once

#include <string>
#include <string_view>

#include "stats/Players.h"
#include "watcher/ActionParser.h"

namespace kibbo {

class PlayersSink : public ActionSink {
public:
    PlayersSink(Players& players, const std::u16string& street)
        : players_(players), street_(street) {}
    void RecordAction(std::u16string_view sName, std::u16string_view sAction) override {
        players_.RecordAction(sName, sAction, street_);
    }

private:
    Players& players_;
    const std::u16string& street_;
};

}  // namespace kibbo
