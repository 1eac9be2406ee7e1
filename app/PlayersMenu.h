// The last item of the right-click menu, after the notes item: "Players…",
// which opens the players window.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/OwnWindow.h"

namespace kibbo {

struct PlayersMenu {
    std::vector<MenuItem> items;  // a separator, then the item
    std::size_t playersItem = 0;  // the index of "Players…" in items
};

PlayersMenu BuildPlayersMenu();

}  // namespace kibbo
