// Reading other programs' windows: the window at a point, a chat's text, the
// list of top-level windows and their titles. Every wait on another program
// is bounded, and runs on the helper thread while our window keeps answering.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/win32/BoundedMessages.h"
#include "platform/win32/HeldFromDrawing.h"
#include "platform/win32/RunAndPump.h"
#include "platform/win32/Win32Platform.h"

namespace kibbo::win32 {

namespace {

HWND ToHwnd(WindowHandle h) { return reinterpret_cast<HWND>(h); }
WindowHandle FromHwnd(HWND h) { return reinterpret_cast<WindowHandle>(h); }

}  // namespace

std::optional<Point> Win32OtherWindows::CursorPos() {
    POINT p{};
    if (!::GetCursorPos(&p)) return std::nullopt;
    return Point{p.x, p.y};
}

WindowHandle Win32OtherWindows::WindowFromPoint(Point pt) { return atPoints_.At(pt); }

WindowHandle Win32OtherWindows::WindowAtPoint(Point pt) {
    return FromHwnd(::WindowFromPoint(POINT{pt.x, pt.y}));
}

bool Win32OtherWindows::HeldFromDrawingAt(WindowHandle child, WindowHandle shown, Point pt) {
    return HeldFromDrawing(ToHwnd(child), ToHwnd(shown), POINT{pt.x, pt.y});
}

bool Win32OtherWindows::WindowExists(WindowHandle hWnd) {
    HWND h = ToHwnd(hWnd);
    return h != nullptr && IsWindow(h);
}

std::optional<std::int32_t> Win32OtherWindows::WindowTextLength(WindowHandle hWnd) {
    HWND h = ToHwnd(hWnd);
    if (!h || !IsWindow(h)) return 0;
    DWORD_PTR length = 0;
    bool answered = false;
    helper_.RunAndPump(
        [&] { answered = SendBounded(h, WM_GETTEXTLENGTH, 0, 0, kReadTimeoutMs, length); },
        window_);
    if (!answered) {
        if (!IsWindow(h)) return 0;  // gone meanwhile: like an invalid handle
        return std::nullopt;
    }
    return static_cast<std::int32_t>(std::min<DWORD_PTR>(length, INT_MAX - 1));
}

std::optional<std::u16string> Win32OtherWindows::WindowText(WindowHandle hWnd,
                                                            std::int32_t maxChars) {
    HWND h = ToHwnd(hWnd);
    if (!h || maxChars < 0 || !IsWindow(h)) return std::u16string();
    // The window copies at most the buffer's size less one, and its NUL.
    const std::int32_t bufferChars = std::min(maxChars, INT_MAX - 1) + 1;
    std::vector<wchar_t> buffer(static_cast<std::size_t>(bufferChars), L'\0');
    DWORD_PTR copied = 0;
    bool answered = false;
    helper_.RunAndPump(
        [&] {
            answered = SendBounded(h, WM_GETTEXT, static_cast<WPARAM>(bufferChars),
                                   reinterpret_cast<LPARAM>(buffer.data()),
                                   ReadTextTimeoutMs(bufferChars), copied);
        },
        window_);
    if (!answered) {
        if (!IsWindow(h)) return std::u16string();
        return std::nullopt;
    }
    // The text ends at its NUL; the reply is only trusted as an upper bound.
    std::size_t n = std::min<std::size_t>(copied, static_cast<std::size_t>(bufferChars) - 1);
    for (std::size_t i = 0; i < n; ++i) {
        if (buffer[i] == L'\0') {
            n = i;
            break;
        }
    }
    return FromWide(buffer.data(), n);
}

void Win32OtherWindows::WhileAnswering(const std::function<void()>& job) {
    helper_.RunAndPump(job, window_);
}

std::optional<std::u16string> Win32OtherWindows::WindowClassName(WindowHandle hWnd) {
    HWND h = ToHwnd(hWnd);
    if (!h) return std::nullopt;
    wchar_t cls[256] = {};
    const int n = GetClassNameW(h, cls, 256);
    if (n <= 0) return std::nullopt;  // a class has a name: none is a failure
    return FromWide(cls, static_cast<std::size_t>(n));
}

void Win32OtherWindows::EnumTopLevelWindows(const std::function<bool(WindowHandle)>& visit) {
    // Take the list first, then visit: the visitor activates windows and types
    // into them, and its errors must not unwind through the system's callback.
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    for (HWND h : windows) {
        if (!visit(FromHwnd(h))) break;
    }
}

std::optional<std::u16string> Win32OtherWindows::WindowTitle(WindowHandle hWnd,
                                                             std::int32_t maxChars) {
    HWND h = ToHwnd(hWnd);
    if (!h || !IsWindow(h)) return std::nullopt;
    if (maxChars <= 0) return std::u16string();
    // The title is copied into the buffer with its NUL: one more than it holds.
    const std::int32_t bufferChars = std::min(maxChars, INT_MAX - 1) + 1;
    std::vector<wchar_t> buffer(static_cast<std::size_t>(bufferChars), L'\0');
    const int n = GetWindowTextW(h, buffer.data(), bufferChars);
    return FromWide(buffer.data(), static_cast<std::size_t>(n > 0 ? n : 0));
}

}  // namespace kibbo::win32
