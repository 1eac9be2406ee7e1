// The platform operations on the program's own window, its folder and its
// ranking file. The operations on other programs' windows are in
// OtherWindows.cpp.
#include "platform/win32/Win32Platform.h"

#include <climits>
#include <vector>

#include "platform/win32/Layout.h"
#include "platform/win32/ModalLoop.h"
#include "text/Error.h"

namespace kibbo::win32 {

namespace {

constexpr int kErrPathFileAccess = 75;
constexpr int kErrOutOfMemory = 7;

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

GetDpiForWindowFn LoadGetDpiForWindow() {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return nullptr;
    return reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
}

std::u16string WithPath(const char16_t* what, const std::u16string& path) {
    return std::u16string(what) + u": " + path;
}

}  // namespace

int Win32Platform::DpiOf(HWND window) {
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

void Win32Platform::MakeTopmost() {
    // The window is still hidden while this runs at start-up: it must not be
    // activated (that would raise the first activation before it is shown).
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

std::int32_t Win32Platform::ScreenHeightTwips() {
    // The whole primary screen, task bar included.
    int height = GetSystemMetrics(SM_CYSCREEN);
    HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (primary && GetMonitorInfoW(primary, &info))
        height = info.rcMonitor.bottom - info.rcMonitor.top;
    return PixelsToTwips(height, DpiOf(window_));
}

std::int32_t Win32Platform::WindowOuterHeightTwips() {
    RECT r{};
    if (!GetWindowRect(window_, &r)) return 0;
    return PixelsToTwips(r.bottom - r.top, DpiOf(window_));
}

void Win32Platform::MoveWindow(std::int32_t leftTwips, std::int32_t topTwips) {
    const int dpi = DpiOf(window_);
    SetWindowPos(window_, nullptr, TwipsToPixels(leftTwips, dpi), TwipsToPixels(topTwips, dpi), 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Platform::MessageBox(const std::u16string& text) {
    const std::u16string title(kAppTitle);
    HWND owner = IsWindow(window_) ? window_ : nullptr;
    ModalLoop modal(loops_);
    MessageBoxW(owner, Wide(text), Wide(title), MB_OK);
}

std::u16string Win32Platform::ProgramFolder() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            std::u16string path = FromWide(buffer.data(), n);
            const auto cut = path.find_last_of(u"\\/");
            return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::u16string Win32Platform::ReadTextFile(const std::u16string& path) {
    HANDLE file = CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            throw Error(kErrFileNotFound, WithPath(u"File not found", path));
        if (error == ERROR_PATH_NOT_FOUND)
            throw Error(kErrPathNotFound, WithPath(u"Path not found", path));
        throw Error(kErrPathFileAccess, WithPath(u"Path/File access error", path));
    }
    std::string bytes;
    char chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        bytes.append(chunk, got);
        if (bytes.size() > static_cast<std::size_t>(INT_MAX / 2)) {
            CloseHandle(file);
            throw Error(kErrOutOfMemory, u"Out of memory");
        }
    }
    CloseHandle(file);
    if (!ok) throw Error(kErrPathFileAccess, WithPath(u"Path/File access error", path));
    if (bytes.empty()) return {};

    const int n = static_cast<int>(bytes.size());
    const int wide = MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, nullptr, 0);
    std::u16string text(static_cast<std::size_t>(wide), u'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, reinterpret_cast<wchar_t*>(text.data()), wide);
    return text;
}

}  // namespace kibbo::win32
