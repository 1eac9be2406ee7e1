// How a summary is typed into a notes window: by the kind of control that has
// the keyboard focus there.
#pragma once

#include <string_view>

namespace kibbo {

enum class TypingWay {
    // Each character handed to the control's window procedure as a WM_CHAR
    // and taken before the next one goes: exact, it cannot be misdirected.
    SentCharacters,
    // Characters posted to the focus control, one at a time, each checked
    // before it goes and waited for until the target's thread has taken it.
    Keystrokes,
};

// The way for a focus control of this window class (case does not matter, as
// for the window system). Only the system's own edit controls, which insert a
// character from a WM_CHAR in their window procedure whatever loop runs them,
// keep the sent characters; any other control may take its keys in its
// message loop or as raw input, and gets real keystrokes.
TypingWay TypingWayFor(std::u16string_view windowClass);

}  // namespace kibbo
