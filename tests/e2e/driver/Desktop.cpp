#include "Desktop.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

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

std::wstring Wide(const std::string& s) {
    if (s.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

// Control characters made visible, so a failure shows exactly what arrived.
std::string Shown(const std::wstring& w, size_t maxChars) {
    std::wstring v;
    size_t from = w.size() > maxChars ? w.size() - maxChars : 0;
    if (from) v += L"...";
    for (size_t i = from; i < w.size(); ++i) {
        if (w[i] == L'\n') {
            v += L"\\n";
        } else if (w[i] == L'\r') {
            v += L"\\r";
        } else if (w[i] < 32) {
            v += L"\\x";
            v += std::to_wstring(w[i]);
        } else {
            v += w[i];
        }
    }
    std::string quoted = "\"";
    quoted += Utf8(v);
    quoted += '"';
    return quoted;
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
std::string g_screenshot;
Clock::time_point g_scenarioStart = Clock::now();

bool Check(bool ok, const std::string& what) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_scenarioStart);
    Log("  %s %6.1f s  %s", ok ? "ok  " : "FAIL", ms.count() / 1000.0, what.c_str());
    if (!ok) ++g_failures;
    return ok;
}

bool Setup(bool ok, const std::string& what) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_scenarioStart);
    Log("  %s %6.1f s  setup: %s", ok ? "ok  " : "FAIL", ms.count() / 1000.0, what.c_str());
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

std::vector<HWND> VisibleTitled(const wchar_t* title) {
    std::vector<HWND> found;
    for (HWND h : TopLevel())
        if (IsWindowVisible(h) && Caption(h) == title) found.push_back(h);
    return found;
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
    // Two readings of screen positions: the window manager may move the
    // parent in between (seen under xfwm4 while it frames a new window, by
    // 2 pixels). The parent's position is read before and after; a reading
    // made while it moved is made again.
    auto origin = [&] {
        POINT p{0, 0};
        ClientToScreen(parent, &p);
        return p;
    };
    RECT r{};
    for (int tries = 0; tries < 100; ++tries) {
        const POINT before = origin();
        GetWindowRect(child, &r);
        const POINT after = origin();
        if (before.x == after.x && before.y == after.y) {
            OffsetRect(&r, -after.x, -after.y);
            return r;
        }
    }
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

std::optional<std::wstring> ClipboardText() {
    // Another program (the one that just copied) may hold it open a moment.
    if (!WaitFor(
            1000, [] { return OpenClipboard(nullptr) != FALSE; }, 10))
        return std::nullopt;
    std::optional<std::wstring> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            const size_t most = GlobalSize(data) / sizeof(wchar_t);
            text = std::wstring(chars, std::find(chars, chars + most, L'\0'));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// ---------------------------------------------------------------- the Unix side

bool RunUnix(const std::string& command, std::string* output, int timeoutMs) {
    // Wine starts a program given by its Unix path as a Unix process but gives
    // back no handle to wait on: the shell leaves the command's output and exit
    // status in files, the status file last.
    // Two drivers run at once on two displays, each in a Wine prefix of its
    // own, where process ids and tick counts may be the same: the display
    // keeps their files apart.
    static int calls = 0;
    wchar_t display[32] = L"";
    GetEnvironmentVariableW(L"DISPLAY", display, 32);
    std::string screen;
    for (const wchar_t* c = display; *c; ++c)
        if (*c >= L'0' && *c <= L'9') screen += static_cast<char>(*c);
    std::string base = "/tmp/kibbo-e2e-unix-" + screen + "-" +
                       std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(GetTickCount()) + "-" + std::to_string(++calls);
    std::string script = "(" + command + ") >" + base + ".out 2>/dev/null; echo $? >" + base +
                         ".tmp; mv " + base + ".tmp " + base + ".status";
    std::wstring cmd = L"/bin/sh -c \"" + std::wstring(script.begin(), script.end()) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
        Log("  cannot start /bin/sh (error %lu)", GetLastError());
        return false;
    }
    // For a Unix program Wine gives back no process handle, and a thread
    // handle of whatever its own memory held (seen: pieces of text, and 0x88,
    // the demo table's process handle here, which closing it lost): without
    // the one, the other is not this call's.
    if (pi.hProcess) {
        CloseHandle(pi.hProcess);
        if (pi.hThread) CloseHandle(pi.hThread);
    }
    auto dosPath = [](const std::string& unix) {
        std::wstring w = L"Z:" + std::wstring(unix.begin(), unix.end());
        std::replace(w.begin(), w.end(), L'/', L'\\');
        return w;
    };
    std::string status;
    bool done =
        WaitFor(timeoutMs, [&] { return ReadWholeFile(dosPath(base + ".status"), &status); });
    if (output) ReadWholeFile(dosPath(base + ".out"), output);
    DeleteFileW(dosPath(base + ".status").c_str());
    DeleteFileW(dosPath(base + ".out").c_str());
    while (!status.empty() && (status.back() == '\n' || status.back() == '\r')) status.pop_back();
    if (!done || status != "0")
        Log("  %s: %s", command.c_str(), done ? ("exit " + status).c_str() : "no answer");
    return done && status == "0";
}

bool ReadWholeFile(const std::wstring& path, std::string* bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    bytes->clear();
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got) bytes->append(buf, got);
    CloseHandle(f);
    return true;
}

std::optional<std::wstring> XClipboardText() {
    std::string bytes;
    if (!RunUnix("xclip -o -selection clipboard", &bytes, 10000)) return std::nullopt;
    return Wide(bytes);
}

bool XdoTool(const std::string& args) { return RunUnix("xdotool " + args, nullptr, 10000); }

bool XMove(POINT p) {
    // Wine learns where the pointer is from the X server's motion events.
    // A pointer that stands at p already (left there by an earlier program
    // on this display) makes none, and Wine may hold another place meanwhile;
    // xdotool's --sync would then wait for a move that never comes. So the
    // pointer goes one pixel aside first and then to p: the last move always
    // makes an event. The X server carries out one client's requests in
    // their order, so a click sent after this lands at p.
    const LONG aside = p.x > 0 ? p.x - 1 : p.x + 1;
    if (!XdoTool("mousemove " + std::to_string(aside) + " " + std::to_string(p.y) + " mousemove " +
                 std::to_string(p.x) + " " + std::to_string(p.y)))
        return false;
    POINT now{};
    return WaitFor(3000, [&] { return GetCursorPos(&now) && now.x == p.x && now.y == p.y; });
}

bool XPointerAt(POINT p, const std::string& where) {
    const bool moved = XMove(p);
    POINT now{};
    const bool there =
        WaitFor(3000, [&] { return GetCursorPos(&now) && now.x == p.x && now.y == p.y; });
    return Setup(moved && there, "the pointer rests on " + where + " (" + std::to_string(p.x) +
                                     "," + std::to_string(p.y) + "; it is at " +
                                     std::to_string(now.x) + "," + std::to_string(now.y) + ")");
}

bool XClick(POINT p) { return XMove(p) && XdoTool("click 1"); }

bool XType(const std::string& keys) { return XdoTool("type --delay 150 " + keys); }

// A point of h's own client area, on no control and under no other window:
// a click there only activates h.
std::optional<POINT> BackgroundPoint(HWND h) {
    RECT c{};
    GetClientRect(h, &c);
    for (LONG y = 2; y < c.bottom; y += 3)
        for (LONG x = 2; x < c.right; x += 3) {
            POINT p{x, y};
            if (ChildWindowFromPointEx(h, p, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT) != h)
                continue;
            ClientToScreen(h, &p);
            if (GetAncestor(WindowFromPoint(p), GA_ROOT) == h) return p;
        }
    return std::nullopt;
}

void ScreenshotOnFailure() {
    static std::string taken;  // one screenshot per scenario, each with a path of its own
    if (g_failures == 0 || g_screenshot.empty() || taken == g_screenshot) return;
    taken = g_screenshot;
    if (RunUnix("import -window root '" + g_screenshot + "'", nullptr, 20000))
        Log("  screen at the failure: %s", g_screenshot.c_str());
}

// The X window of the top-level window h, from the record that Wine's X11
// driver keeps on every top-level window it shows; 0 when there is none.
ULONG_PTR XWindowOf(HWND h) {
    return reinterpret_cast<ULONG_PTR>(GetPropW(h, L"__wine_x11_whole_window"));
}

bool XActivate(HWND h, int ms, const std::function<bool()>& cameToFront) {
    const std::string name = Shown(Caption(h), 80);
    const ULONG_PTR xid = XWindowOf(h);
    if (!Setup(xid != 0, "the X window of " + name + " is known")) return false;
    // Wine reports a window as the foreground one before the window manager
    // has given it the X focus (about half a second later, seen under
    // openbox); keys typed through the X server in between would be lost.
    // Every foreground window seen meanwhile, for a failure to show.
    const auto started = Clock::now();
    std::string seen;
    HWND last = nullptr;
    auto front = [&] {
        HWND now = GetForegroundWindow();
        if (now != last || seen.empty()) {
            seen += (seen.empty() ? "" : ", ") + std::to_string(MsSince(started)) + " ms " +
                    Shown(now ? Caption(now) : L"nothing", 40);
            last = now;
        }
        if (cameToFront) return cameToFront();
        return now == h && XFocusOn(h);
    };
    // A click on the window's own background, between its controls, where a
    // click does nothing but activate it.
    auto click = [&] {
        const std::optional<POINT> spot = BackgroundPoint(h);
        return Setup(spot.has_value(), "a free spot of " + name + " to click on") && XClick(*spot);
    };
    // Without a window manager nobody answers an activation request, and Wine
    // draws no title bar: there a player clicks the window.
    bool asked = XdoTool("windowactivate --sync " + std::to_string(xid));
    bool came = false;
    if (asked) {
        came = WaitFor(std::min(ms, 2000), front, 100);
        // The window manager may hold h as its active window with the X focus
        // on it while Wine has made another window the foreground one: seen
        // under xfwm4, which refused the X focus to a window that another
        // program activated. The request then changes nothing for the window
        // manager, and Wine hears of nothing; a player clicks the window.
        if (!came && XFocusOn(h) && GetForegroundWindow() != h) {
            Log("the window manager holds %s active already, Wine's foreground is %s: a click "
                "on it",
                name.c_str(), Shown(Caption(GetForegroundWindow()), 80).c_str());
            asked = click();
            came = asked && WaitFor(ms, front, 100);
        } else if (!came) {
            came = WaitFor(ms - std::min(ms, 2000), front, 100);
        }
    } else {
        asked = click();
        came = asked && WaitFor(ms, front, 100);
    }
    HWND now = GetForegroundWindow();
    if (!came) {
        Log("  in front while waiting: %s", seen.c_str());
        // What Wine holds as the active and the focus window of each thread.
        auto threadState = [](HWND w) {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            if (!w || !GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info))
                return std::string("unknown");
            return "active " + Shown(info.hwndActive ? Caption(info.hwndActive) : L"none", 40) +
                   ", focus " + Shown(info.hwndFocus ? Caption(info.hwndFocus) : L"none", 40);
        };
        Log("  the thread of %s: %s; the thread of the foreground window: %s", name.c_str(),
            threadState(h).c_str(), threadState(now).c_str());
    }
    return Setup(asked && came, name + " brought to the front through the X server (" +
                                    (asked ? "" : "xdotool failed; ") +
                                    "in front: " + Shown(now ? Caption(now) : L"nothing", 80) +
                                    (XFocusOn(h) ? "" : "; the X focus is elsewhere") + ")");
}

bool XMoveTo(HWND h, POINT to) {
    const std::string name = Shown(Caption(h), 80);
    const ULONG_PTR xid = XWindowOf(h);
    if (!Setup(xid != 0, "the X window of " + name + " is known")) return false;
    RECT r{};
    auto arrived = [&] {
        return GetWindowRect(h, &r) && std::abs(r.left - to.x) <= 40 &&
               std::abs(r.top - to.y) <= 40;
    };
    // --sync waits for a move, which never comes when h stands there already.
    const bool asked = arrived() || XdoTool("windowmove --sync " + std::to_string(xid) + " " +
                                            std::to_string(to.x) + " " + std::to_string(to.y));
    const bool moved = asked && WaitFor(5000, arrived);
    return Setup(moved, name + " moved to " + std::to_string(to.x) + "," + std::to_string(to.y) +
                            " through the X server (" + (asked ? "" : "xdotool failed; ") +
                            "its corner is at " + std::to_string(r.left) + "," +
                            std::to_string(r.top) + ")");
}

bool XWindowManager() {
    // Every window manager of these tests announces its desktops as soon as
    // it runs; the active window is not always set (xfwm4 leaves it unset
    // while no window has been activated through it).
    static const bool runs = RunUnix("xdotool get_num_desktops", nullptr, 5000);
    return runs;
}

bool XFocusOn(HWND h) {
    const ULONG_PTR xid = XWindowOf(h);
    if (xid == 0) return false;
    const std::string id = std::to_string(xid);
    auto firstLine = [](const std::string& s) { return s.substr(0, s.find_first_of("\r\n")); };
    // The X focus as the server holds it (-f: also when it is no client window).
    std::string focus;
    if (!RunUnix("xdotool getwindowfocus -f", &focus, 5000)) return false;
    focus = firstLine(focus);
    if (focus == id) return true;
    // Without a window manager nobody moves the X focus off PointerRoot (1):
    // keys go to the top-level window under the pointer.
    if (focus == "1") {
        std::string where;
        return RunUnix("xdotool getmouselocation --shell", &where, 5000) &&
               where.find("WINDOW=" + id + "\n") != std::string::npos;
    }
    // A window inside a client: the client that holds it.
    return RunUnix("xdotool getwindowfocus", &focus, 5000) && firstLine(focus) == id;
}

std::optional<FrameExtents> XFrameExtents(HWND h) {
    const ULONG_PTR xid = XWindowOf(h);
    std::string out;
    if (xid == 0 ||
        !RunUnix("xprop -id " + std::to_string(xid) + " _NET_FRAME_EXTENTS", &out, 5000))
        return std::nullopt;
    // "_NET_FRAME_EXTENTS(CARDINAL) = 5, 5, 29, 5", or "...:  not found."
    FrameExtents e;
    const size_t eq = out.find(" = ");
    if (eq != std::string::npos && std::sscanf(out.c_str() + eq + 3, "%d, %d, %d, %d", &e.left,
                                               &e.right, &e.top, &e.bottom) != 4)
        return std::nullopt;
    return e;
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
