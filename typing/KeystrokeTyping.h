// Typing a text as posted characters, one at a time, with every check that
// keeps a key out of the wrong window. The window system's side (the checks, the
// key itself and the wait for it) is behind a small interface, so that the
// order of the checks and every way to stop are the same everywhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kibbo {

// The keys that type text: a character each, a new line as '\r' (the Enter
// key); CR LF is one new line, and a line feed alone is one too.
std::u16string KeysOf(std::u16string_view text);

// What the typing asks of the target window and its thread.
class KeystrokeTarget {
public:
    virtual ~KeystrokeTarget() = default;
    // Waits until the target's control has nothing left to do from earlier
    // (so that the wait after a key shows that key taken, and no other);
    // false when it did not come to that in time.
    virtual bool WaitIdle() = 0;
    virtual bool PastDeadline() = 0;    // the whole text's time is up, or typing is to stop
    virtual bool InFront() = 0;         // the target is still the active foreground window
    virtual bool FocusUnchanged() = 0;  // its focus control is still the one chosen
    virtual bool ModifierHeld() = 0;    // Shift, Ctrl, Alt or a Windows key is down
    // Queues one key: a character, or '\r' for Enter. false when it could not.
    virtual bool Press(char16_t key) = 0;
    // Waits until the target's thread has taken the key just pressed (and with
    // it the control it lands in); false when it did not in time.
    virtual bool WaitTaken() = 0;
};

enum class KeystrokeStop {
    Done,  // every key went and was taken
    NotIdle,
    PastDeadline,
    NotInFront,
    FocusMoved,
    ModifierHeld,
    NotQueued,
    NotTaken,
};

struct KeystrokeResult {
    KeystrokeStop stop = KeystrokeStop::Done;
    std::size_t taken = 0;  // keys that went and were taken
};

// Types the keys of text (KeysOf). Before each key: the wait until the
// control is idle, then the checks of the deadline, the foreground, the focus
// and the modifier keys, the last thing before the key goes, so that a wait
// never stands between a check and the key. After it, the target's thread
// must take it before anything else happens. The first step that fails stops
// the typing.
KeystrokeResult TypeKeystrokes(std::u16string_view text, KeystrokeTarget& target);

}  // namespace kibbo
