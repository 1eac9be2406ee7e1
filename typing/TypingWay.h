// How a summary is typed into a notes window: by the control that has the
// keyboard focus there.
#pragma once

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
    // Nothing is typed: the control does not take text.
    None,
};

// What is known of the focus control of a notes window.
struct FocusControl {
    std::u16string_view windowClass;
    // Whether it asks for characters (its answer to WM_GETDLGCODE holds
    // DLGC_WANTCHARS); nullopt when it did not answer in time.
    std::optional<bool> wantsChars;
    // Its client area has no size.
    bool empty = false;
};

// The way for a focus control. One with no area never paints, so nothing
// would show that its thread took a key: it gets nothing. The system's own
// edit controls (case does not matter in the class, as for the window
// system), which insert a character from a WM_CHAR in their window procedure
// whatever loop runs them, keep the sent characters. Any other control may
// take its keys in its message loop or as raw input, and gets posted
// characters when it asks for characters; one that does not (a button, whose
// mnemonic a letter may be in a dialog) gets nothing.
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
