#include "Desktop.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace e2e {

// ---------------------------------------------------------------- output

std::string Utf8(const std::wstring& w) {
    if (w.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

// Control characters made visible, so a failure shows exactly what arrived.
std::string Shown(const std::wstring& w, size_t maxChars) {
    std::wstring v;
    size_t from = w.size() > maxChars ? w.size() - maxChars : 0;
    if (from) v += L"...";
    for (size_t i = from; i < w.size(); ++i) {
        if (w[i] == L'\n')
            v += L"\\n";
        else if (w[i] == L'\r')
            v += L"\\r";
        else if (w[i] < 32)
            v += L"\\x" + std::to_wstring(w[i]);
        else
            v += w[i];
    }
    return "\"" + Utf8(v) + "\"";
}

void Log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vprintf(fmt, ap);
    va_end(ap);
    std::printf("\n");
    std::fflush(stdout);
}

int g_failures = 0;
bool g_keepOnFailure = false;  // leave the programs open for a screenshot
Clock::time_point g_scenarioStart = Clock::now();

bool Check(bool ok, const std::string& what) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_scenarioStart);
    Log("  %s %6.1f s  %s", ok ? "ok  " : "FAIL", ms.count() / 1000.0, what.c_str());
    if (!ok) ++g_failures;
    return ok;
}

// Polls until done() holds or the deadline passes; never a fixed sleep as a check.
bool WaitFor(int ms, const std::function<bool()>& done, DWORD stepMs) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (done()) return true;
        if (Clock::now() >= end) return false;
        Sleep(stepMs);
    }
}

long long MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// ---------------------------------------------------------------- windows

std::wstring ClassOf(HWND h) {
    wchar_t buf[256] = {};
    GetClassNameW(h, buf, 256);
    return buf;
}

// The caption as the window system stores it; sends no message.
std::wstring Caption(HWND h) {
    wchar_t buf[1024] = {};
    GetWindowTextW(h, buf, 1024);
    return buf;
}

// A control's text by WM_GETTEXT with a bounded wait; nullopt when its thread
// did not answer.
std::optional<std::wstring> ReadText(HWND h, UINT timeoutMs) {
    DWORD_PTR len = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &len))
        return std::nullopt;
    std::wstring buf(len + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXT, len + 1, reinterpret_cast<LPARAM>(buf.data()),
                             SMTO_ABORTIFHUNG, timeoutMs, &copied))
        return std::nullopt;
    buf.resize(std::min<size_t>(copied, len));
    return buf;
}

std::wstring TextOr(HWND h, const wchar_t* fallback) {
    auto t = ReadText(h);
    return t ? *t : fallback;
}

std::vector<HWND> TopLevel() {
    std::vector<HWND> all;
    EnumWindows(
        [](HWND h, LPARAM p) {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

// A visible top-level window of process pid, by class and/or exact title.
HWND FindTop(DWORD pid, const wchar_t* cls, const wchar_t* title) {
    for (HWND h : TopLevel()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        if (owner != pid || !IsWindowVisible(h)) continue;
        if (cls && _wcsicmp(ClassOf(h).c_str(), cls) != 0) continue;
        if (title && Caption(h) != title) continue;
        return h;
    }
    return nullptr;
}

HWND WaitTop(DWORD pid, const wchar_t* cls, const wchar_t* title, int ms) {
    HWND found = nullptr;
    WaitFor(ms, [&] { return (found = FindTop(pid, cls, title)) != nullptr; });
    return found;
}

std::vector<HWND> Children(HWND parent, const wchar_t* cls) {
    struct Ctx {
        const wchar_t* cls;
        std::vector<HWND> out;
    } ctx{cls, {}};
    EnumChildWindows(
        parent,
        [](HWND h, LPARAM p) {
            auto* c = reinterpret_cast<Ctx*>(p);
            if (_wcsicmp(ClassOf(h).c_str(), c->cls) == 0) c->out.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.out;
}

RECT RectIn(HWND child, HWND parent) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

POINT Center(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

HWND FocusOf(HWND top) {
    GUITHREADINFO gti{};
    gti.cbSize = sizeof gti;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &gti)) return nullptr;
    return gti.hwndFocus;
}

std::pair<int, int> Selection(HWND edit) {
    DWORD_PTR r = 0;
    if (!SendMessageTimeoutW(edit, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &r)) return {-1, -1};
    return {LOWORD(r), HIWORD(r)};
}

int DpiOf(HWND h) {
    using Fn = UINT(WINAPI*)(HWND);
    auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (fn) return static_cast<int>(fn(h));
    HDC dc = GetDC(nullptr);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
}

// ---------------------------------------------------------------- input from inside Wine

void TypeKeys(const std::wstring& keys) {
    for (wchar_t ch : keys) {
        SHORT vk = VkKeyScanW(ch);
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = static_cast<WORD>(LOBYTE(vk));
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, in, sizeof(INPUT));
    }
}

void ClickAt(POINT p) {
    SetCursorPos(p.x, p.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
}

std::wstring WriteTemp(const std::wstring& name, const std::wstring& text) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring path = std::wstring(dir) + name;
    std::string bytes = Utf8(text);
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(f);
    return path;
}

}  // namespace e2e
