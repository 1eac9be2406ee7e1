// What the end-to-end driver needs of the window system: output and checks,
// child processes, reading other programs' windows, and input.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------- output and checks

std::string Utf8(const std::wstring& w);
std::wstring Wide(const std::string& utf8);
// Control characters made visible, so a failure shows exactly what arrived.
std::string Shown(const std::wstring& w, size_t maxChars = 400);
void Log(const char* fmt, ...);

extern int g_failures;
// Where a failed scenario leaves its screenshot (a Unix path; empty: none).
// It is taken once, before the first program of the scenario is ended.
extern std::string g_screenshot;
void ScreenshotOnFailure();
extern Clock::time_point g_scenarioStart;

// Logs one check with the time since the scenario started; counts failures.
bool Check(bool ok, const std::string& what);
// A precondition that the scenario sets up for itself (a window in front, a
// program started): logged as "setup: ..." when it does not hold, so that a
// desktop that did not do what the driver asked is not taken for a fault of
// Kibbo. It still fails the scenario.
bool Setup(bool ok, const std::string& what);
// Polls until done() holds or the deadline passes; never a fixed sleep as a check.
bool WaitFor(int ms, const std::function<bool()>& done, DWORD stepMs = 20);
long long MsSince(Clock::time_point t);

// ---------------------------------------------------------------- processes

class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    // Runs in the exe's folder unless cwd names another.
    bool Start(const std::wstring& exe, const std::wstring& args, const std::wstring& cwd = {}) {
        std::wstring cmd = L"\"" + exe + L"\" " + args;
        std::wstring dir = cwd.empty() ? exe.substr(0, exe.find_last_of(L"\\/")) : cwd;
        STARTUPINFOW si{};
        si.cb = sizeof si;
        error_ = 0;
        if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            dir.c_str(), &si, &pi_)) {
            error_ = GetLastError();
            return false;
        }
        return true;
    }
    // Why the last Start failed, for a check's message: " (CreateProcess
    // error N)", or nothing.
    std::string StartError() const {
        return error_ ? " (CreateProcess error " + std::to_string(error_) + ")" : "";
    }
    DWORD Pid() const { return pi_.dwProcessId; }
    // Leaves the process running when this object goes.
    void Detach() {
        if (pi_.hProcess) CloseHandle(pi_.hProcess), CloseHandle(pi_.hThread);
        pi_ = {};
    }
    HANDLE Handle() const { return pi_.hProcess; }
    void Stop() {
        if (!pi_.hProcess) return;
        ScreenshotOnFailure();  // the screen as the failure left it, programs still open
        if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(pi_.hProcess, 1);
            WaitForSingleObject(pi_.hProcess, 5000);
        }
        CloseHandle(pi_.hProcess);
        CloseHandle(pi_.hThread);
        pi_ = {};
    }

private:
    PROCESS_INFORMATION pi_{};
    DWORD error_ = 0;
};

// Writes UTF-8 text to a file in the temporary folder; returns its path.
std::wstring WriteTemp(const std::wstring& name, const std::wstring& text);

// ---------------------------------------------------------------- windows

std::wstring ClassOf(HWND h);
// The caption as the window system stores it; sends no message.
std::wstring Caption(HWND h);
// A control's text by WM_GETTEXT with a bounded wait; nullopt when its thread
// did not answer.
std::optional<std::wstring> ReadText(HWND h, UINT timeoutMs = 2000);
std::wstring TextOr(HWND h, const wchar_t* fallback = L"<no answer>");
std::vector<HWND> TopLevel();
// The visible top-level windows titled exactly title, of any process.
std::vector<HWND> VisibleTitled(const wchar_t* title);
// A visible top-level window of process pid, by class and/or exact title.
HWND FindTop(DWORD pid, const wchar_t* cls, const wchar_t* title);
HWND WaitTop(DWORD pid, const wchar_t* cls, const wchar_t* title, int ms = 20000);
std::vector<HWND> Children(HWND parent, const wchar_t* cls);
RECT RectIn(HWND child, HWND parent);
POINT Center(HWND h);
HWND FocusOf(HWND top);
std::pair<int, int> Selection(HWND edit);
int DpiOf(HWND h);
// The clipboard's Unicode text, as the window system holds it; nullopt when
// it holds none or cannot be opened within a second.
std::optional<std::wstring> ClipboardText();

// ---------------------------------------------------------------- the Unix side

// Runs a shell command on the Unix side (Wine passes on its environment, the
// display among it) and waits for it; its standard output goes to *output
// when given. True when it exited with 0 in time.
bool RunUnix(const std::string& command, std::string* output, int timeoutMs);
// A whole file, also one of /proc that reports no size.
bool ReadWholeFile(const std::wstring& path, std::string* bytes);
// The X server's clipboard (the CLIPBOARD selection) as another X program
// reads it, by `xclip -o`: Wine hands the Windows clipboard's text to X
// programs with LF line ends. nullopt when xclip fails (no text on it, or no
// xclip).
std::optional<std::wstring> XClipboardText();

// Runs `xdotool ARGS` on the display the driver runs on, as a person's input
// would arrive: through the X server, to whatever window the pointer or the
// focus is on. True when xdotool exited with 0.
bool XdoTool(const std::string& args);
bool XMove(POINT p);  // the pointer to screen point p
// The pointer to p, then waits until the window system reports it there;
// checked with Setup().
bool XPointerAt(POINT p, const std::string& where);
bool XClick(POINT p);                 // there, then a click of the left button
bool XType(const std::string& keys);  // keys typed into the X focus
// Brings the top-level window h to the front as a person does: through the X
// server (xdotool windowactivate --sync on its X window; a click on its own
// background without a window manager, or when the window manager holds it
// active already while Wine's foreground is another window), then waits until the window system
// reports it as the foreground window and the X focus is on it. The X window
// comes from Wine's own record on h, so titles with any characters work.
// Checked with Setup(): false, with what was in front instead, when it did
// not come. A window that another program takes back from the front at once
// (Kibbo brings its notes window back on its next tick, which comes at once
// when its typing took longer than a tick) may stand there for less than a
// poll: then the window's own record of its activation, cameToFront, tells
// whether it came.
bool XActivate(HWND h, int ms = 5000, const std::function<bool()>& cameToFront = {});
// Moves the top-level window h as a player who drags it does, through the X
// server (xdotool windowmove --sync on its X window; the window manager, where
// one runs, places its frame there), then waits until the window system
// reports h's outer corner within a frame's width of `to`. Checked with
// Setup(): false, with where h is, when it did not move.
bool XMoveTo(HWND h, POINT to);
// Whether a window manager runs, to answer activation requests
// (_NET_ACTIVE_WINDOW): it announces its desktops.
bool XWindowManager();
// Whether the X server's keyboard focus is on h's X window, where keys typed
// through the X server go; without a window manager, where the focus stays
// PointerRoot, whether the pointer is on it.
bool XFocusOn(HWND h);
// The frame that the window manager draws around h's X window, as it
// announces it (_NET_FRAME_EXTENTS): left, right, top, bottom in pixels. All
// 0 when nobody frames it (no window manager, or not yet); nothing when the X
// window cannot be asked.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};
std::optional<FrameExtents> XFrameExtents(HWND h);

}  // namespace e2e
