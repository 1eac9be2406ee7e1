// The tick's notes pass: every notes window gets its player's summary, typed
// as keys into the window brought to the front, or written quietly into its
// notes box (notes/QuietNotes.h).
#pragma once

#include <functional>

#include "notes/NotesEnumProc.h"
#include "notes/QuietNotes.h"
#include "platform/NotesTyping.h"
#include "platform/OtherWindows.h"
#include "platform/QuietWriting.h"

namespace kibbo {

class NotesPass {
public:
    // Whether the program's window has gone (the pass stops at once), and
    // whether a menu or a box of the program's own is open now.
    using Closed = std::function<bool()>;
    using OwnModalOpen = std::function<bool()>;

    // The way notes windows are filled: quietly, without activating a window
    // or typing a key, or by typing into each.
    void SetQuiet(bool quiet) { quiet_ = quiet; }
    bool Quiet() const { return quiet_; }

    // One tick's pass. Not while a menu or a box of the program's own is
    // open, the tick running inside it: the keys the player
    // presses there are its own, and a notes window brought to the front
    // would take them; the choice made there counts from the next tick.
    // Typed, the window that was in front before the pass comes back to the
    // front once the pass has typed: returns it when it came back, else 0.
    WindowHandle Fill(OtherWindows& windows, NotesTyping& typing, QuietWriting& writing,
                      const StatStringSource& stats, const OwnModalOpen& ownModalOpen,
                      const Closed& closed);

    const QuietNotes& QuietState() const { return quietNotes_; }

private:
    bool quiet_ = true;
    QuietNotes quietNotes_;
};

}  // namespace kibbo
