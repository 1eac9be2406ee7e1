// How a summary is typed into a notes window: by the control that has the
// keyboard focus there.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kibbo {

enum class TypingWay {
    // Each character handed to the control's window procedure as a WM_CHAR
    // and taken before the next one goes: exact, it cannot be misdirected.
    SentCharacters,
    // Characters posted to the focus control, one at a time, each checked
    // before it goes and waited for until the target's thread has taken it.
    Keystrokes,
    // Nothing is typed: the control surely takes no text (a button, a static
    // control, a list or a tree), or it has no size. The notes window is
    // refused, and the windows after it are filled all the same.
    None,
    // Nothing is typed: the control's thread did not say in time what kind
    // of control it is. That counts as typing that failed.
    NoAnswer,
};

// The bits of a control's answer to WM_GETDLGCODE that the typing reads, with
// the window system's values.
inline constexpr std::uint32_t kDlgcWantArrows = 0x0001;
inline constexpr std::uint32_t kDlgcWantAllKeys = 0x0004;
inline constexpr std::uint32_t kDlgcHasSetSel = 0x0008;
inline constexpr std::uint32_t kDlgcDefPushButton = 0x0010;
inline constexpr std::uint32_t kDlgcUndefPushButton = 0x0020;
inline constexpr std::uint32_t kDlgcRadioButton = 0x0040;
inline constexpr std::uint32_t kDlgcWantChars = 0x0080;
inline constexpr std::uint32_t kDlgcStatic = 0x0100;
inline constexpr std::uint32_t kDlgcButton = 0x2000;

// What is known of the focus control of a notes window.
struct FocusControl {
    std::u16string_view windowClass;
    // Its answer to WM_GETDLGCODE; nullopt when it did not answer in time.
    std::optional<std::uint32_t> dialogCode;
    // Its client area has no size.
    bool empty = false;
};

// The way for a focus control. One with no area never paints, so nothing
// would show that its thread took a key: it gets nothing. The system's own
// edit controls (case does not matter in the class, as for the window
// system), which insert a character from a WM_CHAR in their window procedure
// whatever loop runs them, keep the sent characters. A control that surely
// takes no text gets nothing: a button of any kind or a static control, by
// its answer to WM_GETDLGCODE (in a dialog a letter there may click the
// button whose mnemonic it is), and the system's buttons, statics, lists and
// trees by their class (a list answers that it wants characters, and a
// letter there picks an item). Any other control gets posted characters,
// whatever else it answers: an editor that asks for characters, one that
// asks for all keys (as Scintilla does) and one that leaves the question to
// the system and answers 0 (as a toolkit does that draws its own widgets
// inside one window). Whether it takes its keys in its window procedure or
// in its message loop, a posted character reaches it.
TypingWay TypingWayFor(const FocusControl& focus);

// Whether a control of this class, typed into with sent characters, takes a
// new line as a selection replaced with a carriage return rather than as the
// character: a RichEdit. Not every RichEdit makes a new line of a WM_CHAR
// carriage return (Wine's takes it only from the Enter key's WM_KEYDOWN, and
// a summary then runs together on one line), while a carriage return put in
// with EM_REPLACESEL is a new paragraph in all of them. An EDIT takes the
// character.
bool NewLineAsReplacedSelection(std::u16string_view windowClass);

}  // namespace kibbo
