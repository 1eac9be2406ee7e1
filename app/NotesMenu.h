// The item of the right-click menu, after the tables' items, that chooses how
// notes windows are filled: "Fill notes quietly", checked while Kibbo writes
// the summaries into the notes boxes without the keyboard.
#pragma once

#include <vector>

#include "platform/OwnWindow.h"

namespace kibbo {

struct NotesMenu {
    std::vector<MenuItem> items;  // a separator, then the item
    std::size_t quietItem = 0;    // the index of "Fill notes quietly" in items
};

NotesMenu BuildNotesMenu(bool quiet);

}  // namespace kibbo
