// The item of the right-click menu, after the tables' items, that chooses how
// notes windows are filled: "Type notes with the keyboard", checked while
// Kibbo types the summaries into the notes windows brought to the front;
// unchecked, it writes them into the notes boxes without the keyboard.
#pragma once

#include <vector>

#include "platform/OwnWindow.h"

namespace kibbo {

struct NotesMenu {
    std::vector<MenuItem> items;  // a separator, then the item
    std::size_t typedItem = 0;    // the index of "Type notes with the keyboard" in items
};

// The notes' items while notes are filled quietly or not.
NotesMenu BuildNotesMenu(bool quiet);

}  // namespace kibbo
