// The pop-up menus of the program's windows: made from the items, shown at
// a point as one of the thread's modal loops, and destroyed once a choice
// was made or the menu was closed.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/OwnWindow.h"
#include "platform/win32/ModalLoop.h"
#include "platform/win32/WindowsApi.h"

namespace kibbo::win32 {

// Shows the menu of owner at the screen point at and waits for the choice:
// the index of the chosen item, nullopt when the menu was closed without
// one (or could not be made).
std::optional<std::size_t> TrackOwnMenu(HWND owner, const std::vector<MenuItem>& items, POINT at,
                                        ModalLoops& loops);

}  // namespace kibbo::win32
