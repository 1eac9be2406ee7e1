/*
 * Asks the thread that owns a window for its active window and focus, and answers from that one
 * snapshot.
 */
#include "platform/win32/Foreground.h"

namespace kibbo::win32 {

bool IsActiveForeground(HWND target) {
    if (!IsWindow(target) || GetForegroundWindow() != target) return false;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(target, nullptr), &info) &&
           info.hwndActive == target;
}

HWND FocusInside(HWND target) {
    const DWORD thread = GetWindowThreadProcessId(target, nullptr);
    // Zero means target is gone; GetGUIThreadInfo would take it as the foreground thread.
    if (thread == 0) return nullptr;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread, &info)) return nullptr;
    if (info.hwndActive != target || info.hwndFocus == nullptr) return nullptr;
    // IsChild is false for target itself, hence the separate comparison.
    if (info.hwndFocus != target && !IsChild(target, info.hwndFocus)) return nullptr;
    return info.hwndFocus;
}

}  // namespace kibbo::win32
