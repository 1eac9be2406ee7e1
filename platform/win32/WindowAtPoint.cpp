/*
 * Remembers which window was answered for a screen point and repeats it while HeldFromDrawing
 * finds only its visible flag off; otherwise the system's present answer replaces it.
 */
#include "platform/win32/WindowAtPoint.h"

#include <algorithm>

namespace kibbo::win32 {

bool HeldFromDrawing(HWND child, HWND shown, POINT pt) {
    if (!child || !shown || child == shown || !IsWindow(child)) return false;
    // IsWindowVisible is also false when a parent is hidden, so the loop below checks the parents'
    // own flags.
    if (IsWindowVisible(child) || !IsChild(shown, child)) return false;
    // Every window between it and `shown` is visible: only the child's own
    // flag is off.
    for (HWND p = GetParent(child); p && p != shown; p = GetParent(p))
        if (!(GetWindowLongPtrW(p, GWL_STYLE) & WS_VISIBLE)) return false;
    RECT r{};
    return GetWindowRect(child, &r) && PtInRect(&r, pt);
}

HWND WindowsAtPoints::At(POINT pt) {
    HWND shown = ::WindowFromPoint(pt);
    auto same = [&](const Found& f) { return f.pt.x == pt.x && f.pt.y == pt.y; };
    auto it = std::find_if(found_.begin(), found_.end(), same);
    if (it != found_.end()) {
        if (HeldFromDrawing(it->hwnd, shown, pt)) return it->hwnd;
        it->hwnd = shown;
        return shown;
    }
    // The front entry is the point first asked for longest ago, however recently it was used.
    if (found_.size() >= kPoints) found_.erase(found_.begin());
    found_.push_back({pt, shown});
    return shown;
}

}  // namespace kibbo::win32
