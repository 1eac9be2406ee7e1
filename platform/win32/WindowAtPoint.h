// The window that lies at a screen point, as the capture looks for the chat.
//
// A program that edits a control in a batch often holds the control's drawing
// meanwhile (WM_SETREDRAW FALSE, and TRUE when done): a chat that drops its
// oldest lines and appends new ones in one go is redrawn once. For that time
// the system takes the control's visible flag away, and WindowFromPoint names
// the control's parent at the point, though the control is on the screen
// just as before. A tick that fell into such an edit would then read the
// table's frame instead of its chat, find no "Dealer:" there, and start over
// with what the chat holds as seen: the lines dealt since the last tick were
// lost. So the window found at a point before stays the answer while only its
// visible flag is gone: it still exists, lies at the point, and the window
// that WindowFromPoint names now is one of its ancestors. Another window over
// the point, a chat that moved or closed, and a point that never found a
// child are answered as WindowFromPoint answers them.
#pragma once

#include <vector>

#include "platform/win32/WindowsApi.h"

namespace kibbo::win32 {

class WindowsAtPoints {
public:
    HWND At(POINT pt);

private:
    struct Found {
        POINT pt;
        HWND hwnd;
    };
    // One entry a point looked at; a handful of points at most (one a watched
    // table), so the oldest goes once there are more.
    static constexpr std::size_t kPoints = 32;
    std::vector<Found> found_;
};

// Whether `child` is a window whose own visible flag alone is off: it still
// exists, lies at `pt` on the screen, and `shown`, a visible window at that
// point, is one of its ancestors.
bool HeldFromDrawing(HWND child, HWND shown, POINT pt);

}  // namespace kibbo::win32
