// The items of the right-click menu, after the rankings, that choose the
// tables Kibbo watches: how many it watches, "Watch another table" (checked
// while it looks for one) and "Stop watching the other tables".
#pragma once

#include <cstddef>
#include <vector>

#include "platform/OwnWindow.h"

namespace kibbo {

enum class TablesCommand { None, WatchAnother, StopOthers };

struct TablesMenu {
    std::vector<MenuItem> items;
    std::vector<TablesCommand> commands;  // by item; None for the separator and the count
};

// The items for `watched` tables (0 while the first chat has not been found
// yet), and whether Kibbo looks for one more. "Watch another table" is greyed
// until the first table is found and when the most tables are watched; "Stop
// watching the other tables" while one table or none is watched.
TablesMenu BuildTablesMenu(std::size_t watched, bool looking);

}  // namespace kibbo
