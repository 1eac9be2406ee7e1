#include "platform/win32/Win32Platform.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/win32/Layout.h"
#include "text/Error.h"

namespace kibbo::win32 {

namespace {

// Reading another window's text: each of the two messages may take this long,
// so one read of a chat window is over within about half a second when its
// program has stopped answering. Copying a long text takes its program longer
// (a chat of 20 million characters: 0.2 to 0.4 s under Wine), so the text
// itself gets 0.1 ms more per thousand characters.
constexpr UINT kReadTimeoutMs = 250;
constexpr UINT ReadTextTimeoutMs(std::int32_t chars) {
    return kReadTimeoutMs + static_cast<UINT>(std::min<std::int32_t>(chars, 100'000'000) / 10'000);
}
// Activation completes in the target's thread; this is how long we wait for it.
constexpr DWORD kActivateWaitMs = 300;
// Typing: one character may take this long to be taken by the target's
// thread, and the whole text gets a deadline that grows with its length.
constexpr UINT kKeyTimeoutMs = 250;
constexpr DWORD KeysWaitMs(std::size_t chars) {
    return 1000 + static_cast<DWORD>(std::min<std::size_t>(chars, 10000) * 10);
}

constexpr int kErrPathFileAccess = 75;
constexpr int kErrOutOfMemory = 7;

HWND ToHwnd(WindowHandle h) { return reinterpret_cast<HWND>(h); }
WindowHandle FromHwnd(HWND h) { return reinterpret_cast<WindowHandle>(h); }

// Waits up to timeoutMs for done() while answering the messages that other
// threads send to ours (activation changes are among them), so that nobody
// waits on us while we wait on them. Posted messages stay queued.
template <typename Done>
bool WaitFor(DWORD timeoutMs, Done done) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        const DWORD slice = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 10));
        MsgWaitForMultipleObjectsEx(0, nullptr, slice, QS_SENDMESSAGE, 0);
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);  // runs sent messages
    }
}

// A thread that waits on other programs for us. Such a wait may take much
// longer than its timeouts: under Wine a WM_GETTEXT that the other program has
// begun to answer is waited for to its end, which for a chat of many megabytes
// takes more than a second, and a summary is typed one character after the
// other into a program that may be busy. Meanwhile our thread keeps taking its
// own messages, so that our window still answers the user.
class Helper {
public:
    // Runs job on the helper thread and returns when it is done; `own` is our
    // main window (for the dialog keys, as in the message loop).
    void RunAndPump(const std::function<void()>& job, HWND own) {
        if (busy_ || !Started()) return job();  // a wait from inside the pump: wait here
        busy_ = true;
        job_ = &job;
        SetEvent(request_);
        Pump(own);
        busy_ = false;
    }

private:
    bool Started() {
        if (thread_) return true;
        request_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        done_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (request_ && done_) thread_ = CreateThread(nullptr, 0, Main, this, 0, nullptr);
        return thread_ != nullptr;
    }

    static DWORD WINAPI Main(void* self) {
        auto* helper = static_cast<Helper*>(self);
        for (;;) {
            WaitForSingleObject(helper->request_, INFINITE);
            (*helper->job_)();
            SetEvent(helper->done_);
        }
    }

    // Takes this thread's messages until the job is done. A timer message
    // finds the tick still running and is dropped there, as it would be if it
    // came later; a quit message is posted again for the main loop.
    void Pump(HWND own) {
        bool quit = false;
        int quitCode = 0;
        while (MsgWaitForMultipleObjectsEx(1, &done_, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) !=
               WAIT_OBJECT_0) {
            MSG msg;
            while (!quit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    quit = true;
                    quitCode = static_cast<int>(msg.wParam);
                } else if (!(own && IsWindow(own) && IsDialogMessageW(own, &msg))) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
            }
            if (quit) {
                WaitForSingleObject(done_, INFINITE);
                break;
            }
        }
        if (quit) PostQuitMessage(quitCode);
    }

    HANDLE thread_ = nullptr, request_ = nullptr, done_ = nullptr;
    const std::function<void()>* job_ = nullptr;
    bool busy_ = false;
};

void RunAndPump(const std::function<void()>& job, HWND own) {
    static Helper helper;
    helper.RunAndPump(job, own);
}

// SendMessageTimeout that gives up on a thread that is hung or too slow.
// false when the message was not answered.
bool SendBounded(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT timeoutMs, DWORD_PTR& result) {
    result = 0;
    return SendMessageTimeoutW(hwnd, msg, wp, lp, SMTO_ABORTIFHUNG | SMTO_NORMAL, timeoutMs,
                               &result) != 0;
}

// Types text into the control, each character handed over and taken before
// the next one goes; the whole text shares one deadline.
bool TypeInto(HWND focus, std::u16string_view text) {
    const ULONGLONG deadline = GetTickCount64() + KeysWaitMs(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t ch = text[i];
        if (ch == u'\n') {
            if (i > 0 && text[i - 1] == u'\r') continue;  // CR LF is one new line
            ch = u'\r';                                   // an EDIT's new line
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        const UINT wait = static_cast<UINT>(std::min<ULONGLONG>(deadline - now, kKeyTimeoutMs));
        DWORD_PTR ignored = 0;
        if (!SendBounded(focus, WM_CHAR, static_cast<WPARAM>(ch), 1, wait, ignored)) return false;
    }
    return true;
}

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

// The focus of the GUI thread that owns target, when target is that thread's
// active window and the focus is target itself or one of its descendants.
HWND FocusInside(HWND target) {
    const DWORD thread = GetWindowThreadProcessId(target, nullptr);
    if (thread == 0) return nullptr;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread, &info)) return nullptr;
    if (info.hwndActive != target || info.hwndFocus == nullptr) return nullptr;
    if (info.hwndFocus != target && !IsChild(target, info.hwndFocus)) return nullptr;
    return info.hwndFocus;
}

// Mandatory integrity level of a process (the last sub-authority of its label:
// 0x2000 medium, 0x3000 high). nullopt when it cannot be read; *denied tells
// whether that was for lack of access.
std::optional<DWORD> IntegrityLevel(HANDLE process, bool* denied) {
    *denied = false;
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) {
        *denied = GetLastError() == ERROR_ACCESS_DENIED;
        return std::nullopt;
    }
    std::optional<DWORD> level;
    DWORD size = 0;
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    if (size > 0) {
        std::vector<unsigned char> buffer(size);
        auto* label = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer.data());
        if (GetTokenInformation(token, TokenIntegrityLevel, label, size, &size) &&
            IsValidSid(label->Label.Sid)) {
            const UCHAR count = *GetSidSubAuthorityCount(label->Label.Sid);
            if (count > 0) level = *GetSidSubAuthority(label->Label.Sid, count - 1u);
        }
    }
    CloseHandle(token);
    return level;
}

// Whether the window belongs to a process that runs with a higher integrity
// level than ours (an elevated program). The system drops the messages that we
// send to such a window without telling us, so typing into it cannot work.
bool RunsAboveUs(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == 0 || pid == GetCurrentProcessId()) return false;
    bool denied = false;
    const std::optional<DWORD> ours = IntegrityLevel(GetCurrentProcess(), &denied);
    if (!ours) return false;  // no integrity levels on this system
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    const std::optional<DWORD> theirs = IntegrityLevel(process, &denied);
    CloseHandle(process);
    if (!theirs) return denied;
    return *theirs > *ours;
}

}  // namespace

// --- Win32TextBox ---

std::u16string Win32TextBox::Text() const {
    if (!edit_) return {};
    const int length = GetWindowTextLengthW(edit_);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
    const int copied = GetWindowTextW(edit_, buffer.data(), length + 1);
    return FromWide(buffer.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}

void Win32TextBox::SetText(const std::u16string& text) {
    if (!edit_) return;
    // The same text again changes nothing, not even the selection (an EDIT
    // would put its caret back to the start on WM_SETTEXT).
    if (text == Text()) return;
    SetWindowTextW(edit_, Wide(text));
    if (afterSet_) afterSet_();
}

void Win32TextBox::SelectAll() {
    if (edit_) SendMessageW(edit_, EM_SETSEL, 0, -1);
}

void Win32TextBox::SetFocus() {
    if (edit_) ::SetFocus(edit_);
}

// --- the program's own window ---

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
    MessageBoxW(owner, Wide(text), Wide(title), MB_OK);
}

void Win32Platform::Unload() {
    if (IsWindow(window_)) DestroyWindow(window_);  // WM_DESTROY ends the message loop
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

// --- other programs' windows ---

bool Win32Platform::GetCursorPos(Point& pt) {
    POINT p{};
    if (!::GetCursorPos(&p)) return false;
    pt = {p.x, p.y};
    return true;
}

WindowHandle Win32Platform::WindowFromPoint(Point pt) {
    return FromHwnd(::WindowFromPoint(POINT{pt.x, pt.y}));
}

std::optional<std::int32_t> Win32Platform::WindowTextLength(WindowHandle hWnd) {
    HWND h = ToHwnd(hWnd);
    if (!h || !IsWindow(h)) return 0;
    DWORD_PTR length = 0;
    bool answered = false;
    RunAndPump([&] { answered = SendBounded(h, WM_GETTEXTLENGTH, 0, 0, kReadTimeoutMs, length); },
               window_);
    if (!answered) {
        if (!IsWindow(h)) return 0;  // gone meanwhile: like an invalid handle
        return std::nullopt;
    }
    return static_cast<std::int32_t>(std::min<DWORD_PTR>(length, INT_MAX - 1));
}

std::optional<std::u16string> Win32Platform::WindowText(WindowHandle hWnd,
                                                        std::int32_t bufferChars) {
    HWND h = ToHwnd(hWnd);
    if (!h || bufferChars <= 0 || !IsWindow(h)) return std::u16string();
    std::vector<wchar_t> buffer(static_cast<std::size_t>(bufferChars), L'\0');
    DWORD_PTR copied = 0;
    bool answered = false;
    RunAndPump(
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

void Win32Platform::EnumTopLevelWindows(const std::function<bool(WindowHandle)>& visit) {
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

std::u16string Win32Platform::WindowTitle(WindowHandle hWnd, std::int32_t maxChars) {
    HWND h = ToHwnd(hWnd);
    if (!h || maxChars <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<std::size_t>(maxChars), L'\0');
    const int n = GetWindowTextW(h, buffer.data(), maxChars);
    return FromWide(buffer.data(), static_cast<std::size_t>(n > 0 ? n : 0));
}

bool Win32Platform::ActivateWindow(WindowHandle hWnd) {
    HWND target = ToHwnd(hWnd);
    if (!target || !IsWindow(target)) return false;
    // A window whose thread does not answer cannot complete an activation, and
    // asking for one may block us until that thread runs again (seen under
    // Wine): such a window counts as one that could not be activated.
    DWORD_PTR ignored = 0;
    if (!SendBounded(target, WM_NULL, 0, 0, kReadTimeoutMs, ignored)) return false;
    // An elevated program's window would take the focus but never our keys.
    if (RunsAboveUs(target)) return false;
    if (IsIconic(target)) ShowWindowAsync(target, SW_RESTORE);

    if (GetForegroundWindow() != target) {
        // A background process may not take the foreground for another window.
        // Sharing the input state of the thread that holds the foreground for
        // the length of the call lets the request count as that thread's own.
        // A hung foreground thread is left alone: its input state would hang us.
        HWND foreground = GetForegroundWindow();
        const DWORD self = GetCurrentThreadId();
        const DWORD foregroundThread =
            foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
        bool attached = false;
        if (foregroundThread != 0 && foregroundThread != self && !IsHungAppWindow(foreground))
            attached = AttachThreadInput(self, foregroundThread, TRUE) != 0;
        SetForegroundWindow(target);
        if (attached) AttachThreadInput(self, foregroundThread, FALSE);
    }

    // The target's thread completes the activation on its own time: wait until
    // it is the foreground window and its thread has made it the active one.
    return WaitFor(kActivateWaitMs, [&] {
        if (!IsWindow(target) || GetForegroundWindow() != target) return false;
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(target, nullptr), &info) &&
               info.hwndActive == target;
    });
}

WindowHandle Win32Platform::ForegroundWindow() { return FromHwnd(GetForegroundWindow()); }

bool Win32Platform::SendKeys(WindowHandle targetHandle, std::u16string_view text) {
    HWND target = ToHwnd(targetHandle);
    if (!target || !IsWindow(target) || GetForegroundWindow() != target) return false;

    // The control that has the keyboard focus inside the target; the target's
    // thread may still be moving the focus there after its activation.
    HWND focus = nullptr;
    WaitFor(kActivateWaitMs, [&] { return (focus = FocusInside(target)) != nullptr; });
    if (!focus || GetForegroundWindow() != target) return false;

    // Each character is handed to that control and taken before the next one
    // goes, so nothing stays queued that a later activation could misdirect.
    bool typed = false;
    RunAndPump([&] { typed = TypeInto(focus, text); }, window_);
    return typed;
}

}  // namespace kibbo::win32
