// The program's own window: its place on the screen, its message box and
// the program's end. Its pop-up menu is in PopupMenu.cpp; the operations on
// other programs' windows are in OtherWindows.cpp.
#include "platform/win32/Win32Platform.h"

#include "platform/win32/Layout.h"
#include "platform/win32/ModalLoop.h"

namespace kibbo::win32 {

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

// Looked up at run time because a Windows whose user32 lacks this function would not start a
// program that imports it directly; null then sends DpiOf to the screen's value.
GetDpiForWindowFn LoadGetDpiForWindow() {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return nullptr;
    return reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
}

}  // namespace

int Win32OwnWindow::DpiOf(HWND window) {
    static const GetDpiForWindowFn getDpiForWindow = LoadGetDpiForWindow();
    if (getDpiForWindow && window) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi > 0) return static_cast<int>(dpi);
    }
    int dpi = kDefaultDpi;
    if (HDC screen = GetDC(nullptr)) {
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : kDefaultDpi;
}

void Win32OwnWindow::MakeTopmost() {
    // The window is still hidden while this runs at start-up: it must not be
    // activated (that would raise the first activation before it is shown).
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

std::int32_t Win32OwnWindow::ScreenHeightTwips() {
    // The whole primary screen, task bar included.
    int height = GetSystemMetrics(SM_CYSCREEN);
    HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (primary && GetMonitorInfoW(primary, &info))
        height = info.rcMonitor.bottom - info.rcMonitor.top;
    return PixelsToTwips(height, DpiOf(window_));
}

std::int32_t Win32OwnWindow::WindowOuterHeightTwips() {
    RECT r{};
    if (!GetWindowRect(window_, &r)) return 0;
    return PixelsToTwips(r.bottom - r.top, DpiOf(window_));
}

void Win32OwnWindow::MoveWindow(std::int32_t leftTwips, std::int32_t topTwips) {
    const int dpi = DpiOf(window_);
    SetWindowPos(window_, nullptr, TwipsToPixels(leftTwips, dpi), TwipsToPixels(topTwips, dpi), 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32OwnWindow::MessageBox(const std::u16string& text) {
    const std::u16string title(kAppTitle);
    HWND owner = IsWindow(window_) ? window_ : nullptr;
    ModalLoop modal(loops_);
    MessageBoxW(owner, Wide(text), Wide(title), MB_OK);
}

void Win32OwnWindow::SetNotice(const std::u16string& text) {
    HWND notice = window_ ? GetDlgItem(window_, kIdLblNotFilled) : nullptr;
    if (!notice) return;
    if (text.empty()) {
        ShowWindow(notice, SW_HIDE);
        return;
    }
    wchar_t shown[64] = {};
    GetWindowTextW(notice, shown, 64);
    if (FromWide(shown, wcslen(shown)) != text) SetWindowTextW(notice, Wide(text));
    // Shown without activating anything; a static takes no focus.
    if (!IsWindowVisible(notice)) ShowWindow(notice, SW_SHOWNA);
}

void Win32OwnWindow::EndProgram(int exitCode) {
    exitCode_ = exitCode;
    if (IsWindow(window_)) DestroyWindow(window_);  // WM_DESTROY ends the message loop
}

}  // namespace kibbo::win32
