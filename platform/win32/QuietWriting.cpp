// Writing into another program's edit control without the keyboard: the
// controls of a window, what the system knows of them without asking their
// program, and the selection messages, each sent with a time limit. Nothing
// here activates a window, moves the focus or the foreground, shares a
// thread's input state or sends a key.
#include <algorithm>
#include <climits>
#include <vector>

#include "platform/win32/BoundedMessages.h"
#include "platform/win32/RunAndPump.h"
#include "platform/win32/Win32Platform.h"

namespace kibbo::win32 {

namespace {

HWND ToHwnd(WindowHandle h) { return reinterpret_cast<HWND>(h); }
WindowHandle FromHwnd(HWND h) { return reinterpret_cast<WindowHandle>(h); }

}  // namespace

std::optional<LRESULT> Win32QuietWriting::SendEditMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (!h || !IsWindow(h)) return std::nullopt;
    DWORD_PTR result = 0;
    bool answered = false;
    helper_.RunAndPump([&] { answered = SendBounded(h, msg, wp, lp, kReadTimeoutMs, result); },
                       window_);
    if (!answered) return std::nullopt;
    return static_cast<LRESULT>(result);
}

void Win32QuietWriting::EnumChildWindows(WindowHandle parent,
                                         const std::function<bool(WindowHandle)>& visit) {
    HWND h = ToHwnd(parent);
    if (!h || !IsWindow(h)) return;
    // The list first (every descendant, as the system gives them), then the
    // visits, so that no visitor runs inside the system's callback.
    std::vector<HWND> children;
    ::EnumChildWindows(
        h,
        [](HWND child, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
        if (!visit(FromHwnd(child))) break;
    }
}

std::optional<ControlFacts> Win32QuietWriting::ControlFactsOf(WindowHandle hWnd) {
    HWND h = ToHwnd(hWnd);
    if (!h || !IsWindow(h)) return std::nullopt;
    ControlFacts facts;
    facts.visible = IsWindowVisible(h) != FALSE;
    // Enabled, and so is every window above it.
    facts.enabled = true;
    for (HWND up = h; up != nullptr; up = GetAncestor(up, GA_PARENT)) {
        if ((GetWindowLongW(up, GWL_STYLE) & WS_DISABLED) != 0) facts.enabled = false;
        if ((GetWindowLongW(up, GWL_STYLE) & WS_CHILD) == 0) break;
    }
    facts.readOnly = (GetWindowLongW(h, GWL_STYLE) & ES_READONLY) != 0;
    RECT r{};
    if (GetWindowRect(h, &r) && r.right > r.left && r.bottom > r.top)
        facts.area = static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top);
    return facts;
}

std::optional<EditSelection> Win32QuietWriting::EditGetSelection(WindowHandle hWnd) {
    HWND h = ToHwnd(hWnd);
    // The positions come through the two DWORDs (the system carries them
    // across processes); the reply packs them into 16 bits each, too few for
    // a long text, and is used only where the DWORDs stayed unset.
    DWORD start = ULONG_MAX;
    DWORD end = ULONG_MAX;
    const std::optional<LRESULT> packed = SendEditMessage(
        h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (!packed) return std::nullopt;
    if (start == ULONG_MAX || end == ULONG_MAX) {
        start = LOWORD(static_cast<DWORD_PTR>(*packed));
        end = HIWORD(static_cast<DWORD_PTR>(*packed));
    }
    EditSelection selection;
    selection.start = static_cast<std::int32_t>(std::min<DWORD>(start, INT_MAX));
    selection.end = static_cast<std::int32_t>(std::min<DWORD>(end, INT_MAX));
    if (selection.end < selection.start) std::swap(selection.start, selection.end);
    return selection;
}

bool Win32QuietWriting::EditSetSelection(WindowHandle hWnd, EditSelection selection) {
    return SendEditMessage(ToHwnd(hWnd), EM_SETSEL, static_cast<WPARAM>(selection.start),
                           static_cast<LPARAM>(selection.end))
        .has_value();
}

bool Win32QuietWriting::EditReplaceSelection(WindowHandle hWnd, std::u16string_view text) {
    std::wstring wide(text.begin(), text.end());
    // Not undoable: the player's own undo stays theirs.
    return SendEditMessage(ToHwnd(hWnd), EM_REPLACESEL, FALSE,
                           reinterpret_cast<LPARAM>(wide.c_str()))
        .has_value();
}

}  // namespace kibbo::win32
