// Activating a notes window and typing into it (Win32NotesTyping). Every
// wait on another program is bounded, or ends with our window, and all of
// them run on the helper thread while our window keeps answering.
#include <optional>

#include "platform/win32/BoundedMessages.h"
#include "platform/win32/Foreground.h"
#include "platform/win32/Integrity.h"
#include "platform/win32/Keystrokes.h"
#include "platform/win32/ModalLoop.h"
#include "platform/win32/RunAndPump.h"
#include "platform/win32/StopFlag.h"
#include "platform/win32/Typing.h"
#include "platform/win32/WaitFor.h"
#include "platform/win32/Win32Platform.h"
#include "typing/TypingWay.h"

namespace kibbo::win32 {

namespace {

// Activation completes in the target's thread; this is how long we wait for it.
constexpr DWORD kActivateWaitMs = 300;

HWND ToHwnd(WindowHandle h) { return reinterpret_cast<HWND>(h); }
WindowHandle FromHwnd(HWND h) { return reinterpret_cast<WindowHandle>(h); }

// Runs on the helper thread. Every step may wait on another program's
// thread: the probe, and above all the activation itself, which makes the
// calling thread deactivate the window in front by messages sent to that
// window's thread with no time limit (seen under Wine: while a program in
// front was busy for 2.5 s, the thread that asked waited for all of it).
bool Activate(HWND target, const ModalLoops& loops, const StopFlag& stop) {
    if (stop.Raised() || loops.Running() || !IsWindow(target)) return false;
    // A window whose thread does not answer cannot complete an activation, and
    // asking for one may block until that thread runs again (seen under
    // Wine): such a window counts as one that could not be activated.
    DWORD_PTR ignored = 0;
    if (!SendBounded(target, WM_NULL, 0, 0, kReadTimeoutMs, ignored)) return false;
    // An elevated program's window would take the focus but never our keys.
    if (RunsAboveUs(target)) return false;
    if (IsIconic(target)) ShowWindowAsync(target, SW_RESTORE);

    // A menu of ours asked for meanwhile keeps the front for itself.
    if (loops.Running()) return false;
    if (GetForegroundWindow() != target && !stop.Raised()) {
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
    return WaitFor(kActivateWaitMs, [&] { return stop.Raised() || IsActiveForeground(target); }) &&
           !stop.Raised();
}

// The answers of WM_GETDLGCODE that the typing reads are the system's own.
static_assert(kDlgcWantArrows == DLGC_WANTARROWS && kDlgcWantAllKeys == DLGC_WANTALLKEYS &&
              kDlgcHasSetSel == DLGC_HASSETSEL && kDlgcDefPushButton == DLGC_DEFPUSHBUTTON &&
              kDlgcUndefPushButton == DLGC_UNDEFPUSHBUTTON &&
              kDlgcRadioButton == DLGC_RADIOBUTTON && kDlgcWantChars == DLGC_WANTCHARS &&
              kDlgcStatic == DLGC_STATIC && kDlgcButton == DLGC_BUTTON);

// What typing needs to know of the focus control.
struct FocusFacts {
    std::u16string windowClass;
    std::optional<std::uint32_t> dialogCode;
    bool empty = true;
};

FocusFacts AskFocus(HWND focus) {
    FocusFacts facts;
    wchar_t cls[256] = {};
    const int clsChars = GetClassNameW(focus, cls, 256);
    facts.windowClass = FromWide(cls, static_cast<std::size_t>(std::max(clsChars, 0)));
    DWORD_PTR code = 0;
    if (SendBounded(focus, WM_GETDLGCODE, 0, 0, kReadTimeoutMs, code))
        facts.dialogCode = static_cast<std::uint32_t>(code);
    RECT r{};
    facts.empty = !GetClientRect(focus, &r) || r.right <= r.left || r.bottom <= r.top;
    return facts;
}

TypingResult Outcome(bool typed) { return typed ? TypingResult::Typed : TypingResult::Failed; }

// Runs on the helper thread: the focus control of target, the way to type
// into it, and the typing.
TypingResult TypeIntoForeground(HWND target, std::u16string_view text, const ModalLoops& loops,
                                const StopFlag& stop) {
    if (stop.Raised() || loops.Running() || !IsWindow(target) || GetForegroundWindow() != target)
        return TypingResult::Failed;

    // The control that has the keyboard focus inside the target; the target's
    // thread may still be moving the focus there after its activation.
    HWND focus = nullptr;
    WaitFor(kActivateWaitMs, [&] { return (focus = FocusInside(target)) != nullptr; });
    if (stop.Raised() || GetForegroundWindow() != target) return TypingResult::Failed;
    // Still the active window of its thread, and its focus on nothing: no
    // control takes the text. Not active any more: as for a lost foreground.
    if (!focus) return IsActiveForeground(target) ? TypingResult::Refused : TypingResult::Failed;

    // The system's edit controls take each character handed to them, before
    // the next one goes, so nothing stays queued that a later activation could
    // misdirect. Any other control that may take text gets posted characters,
    // each checked before it goes and waited for until the target's thread
    // has taken it. A control that does not take text gets nothing.
    const FocusFacts facts = AskFocus(focus);
    switch (TypingWayFor({facts.windowClass, facts.dialogCode, facts.empty})) {
        case TypingWay::SentCharacters:
            return Outcome(
                TypeInto(focus, text, NewLineAsReplacedSelection(facts.windowClass), stop));
        case TypingWay::Keystrokes:
            return Outcome(TypeKeystrokesInto(target, focus, text, stop));
        case TypingWay::None:  // our window closed meanwhile: the tick ends
            return stop.Raised() ? TypingResult::Failed : TypingResult::Refused;
        case TypingWay::NoAnswer:
            return TypingResult::Failed;
    }
    return TypingResult::Failed;
}

}  // namespace

bool Win32NotesTyping::ActivateWindow(WindowHandle hWnd) {
    HWND target = ToHwnd(hWnd);
    if (!window_ || !target || !IsWindow(target)) return false;  // our window is gone: no more
    bool activated = false;
    helper_.RunAndPump([&] { activated = Activate(target, loops_, stop_); }, window_);
    return activated;
}

WindowHandle Win32NotesTyping::ForegroundWindow() { return FromHwnd(GetForegroundWindow()); }

TypingResult Win32NotesTyping::SendKeys(WindowHandle targetHandle, std::u16string_view text) {
    HWND target = ToHwnd(targetHandle);
    if (!window_ || !target || !IsWindow(target)) return TypingResult::Failed;
    TypingResult typed = TypingResult::Failed;
    helper_.RunAndPump([&] { typed = TypeIntoForeground(target, text, loops_, stop_); }, window_);
    return typed;
}

}  // namespace kibbo::win32
