// Typing into notes windows: bringing one to the front and sending it keys.
#pragma once

#include <string_view>

#include "platform/Desktop.h"

namespace kibbo {

// How a text typed into another program's window came out.
enum class TypingResult {
    Typed,    // all of it was delivered
    Refused,  // nothing was typed: the target's focus is on no control, or
              // on one that surely takes no text (typing/TypingWay.h)
    Failed,   // not all could be delivered (see SendKeys)
};

class NotesTyping {
public:
    virtual ~NotesTyping() = default;
    // Brings this top-level window to the foreground with the keyboard focus.
    // false when it could not be activated, and at once when the program's
    // window has been closed.
    virtual bool ActivateWindow(WindowHandle hWnd) = 0;
    virtual WindowHandle ForegroundWindow() = 0;
    // Types text, in order, into the focused control of target, which must be the
    // foreground window; a line feed types a new line. Refused, with nothing
    // typed, when target's focus is on no control or on one that takes no
    // text; Failed when not all could be delivered (target no longer the
    // foreground or gone, its focus control not saying in time what it
    // takes, a check between two keys, or the program's window closed).
    virtual TypingResult SendKeys(WindowHandle target, std::u16string_view text) = 0;
};

}  // namespace kibbo
