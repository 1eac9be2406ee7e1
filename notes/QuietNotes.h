// Filling notes windows quietly: each player's summary is written straight
// into the notes box of every notes window of that player, without the
// keyboard. No window is activated, and the foreground, the focus and the
// keyboard stay as the player has them.
//
// The notes box is the window's edit control (EDIT or RichEdit): of its
// descendants, the shown, enabled, writable one with the largest area (the
// first of them when two are equal). Kibbo's summary in a box is the text
// that it last wrote there, or for a window it does not know yet, the text
// that it last wrote for that player: the last place in the box where that
// text stands. The new summary takes its place; where it stands nowhere, the
// summary goes at the end of the box's text, on a line of its own. A window
// that holds the summary already gets no message at all.
//
// A notes window that has no such box (a box its program draws itself, as
// some toolkits do) is left alone; the filler knows which ones it leaves
// alone, so that the player can be told.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notes/NotesEnumProc.h"
#include "platform/EditControls.h"
#include "platform/OtherWindows.h"
#include "platform/QuietWriting.h"

namespace kibbo {

// The summary as it stands in a box: every line feed a CR LF.
std::u16string BoxText(std::u16string_view summary);

// A position of the player's selection after the span [start, end) became
// `written` positions long: unchanged before the span, shifted by the change
// in length after it, at the end of the new text inside it.
std::int32_t ShiftedPosition(std::int32_t pos, std::int32_t start, std::int32_t end,
                             std::int32_t written);

// A notes window that the quiet way leaves alone: it has no notes box.
struct UnfilledWindow {
    WindowHandle window = 0;
    std::u16string title;  // as the window's title says
};

class QuietNotes {
public:
    // Before a tick's enumeration.
    void BeginTick();
    // One top-level window of the tick's enumeration. Never fails: a window
    // that does not answer in time, goes away or has no notes box is left as
    // it is for this tick.
    void Visit(WindowHandle hWnd, OtherWindows& others, QuietWriting& quiet,
               const StatStringSource& getStatString);
    // After the enumeration: forgets the windows that have closed (all those
    // not visited, when the enumeration went through to its end).
    void EndTick(OtherWindows& others, bool wholeEnumeration);
    // Forgets which window holds what (the mode was switched off); what was
    // written for each player is kept, so that it is found again.
    void ForgetWindows() { windows_.clear(); }

    std::size_t WindowsKnown() const { return windows_.size(); }
    std::size_t PlayersKnown() const { return written_.size(); }
    // The open notes windows left alone because they have no notes box, as
    // the ticks last saw them (also those of players without a record yet),
    // by their handles. None once the windows are forgotten.
    std::vector<UnfilledWindow> Unfilled() const;

private:
    struct Known {
        std::u16string title;    // the title string it had
        std::u16string held;     // what Kibbo wrote into it last; empty: nothing known
        WindowHandle box = 0;    // the box that holds it
        std::u16string pending;  // a write whose outcome is not known (no answer in time)
        bool seen = false;       // visited in this tick
        bool noBox = false;      // it had no notes box when last visited
    };
    // Writes summary (box text) into the box of one window; false when the
    // box did not answer or changed meanwhile.
    bool Write(OtherWindows& others, QuietWriting& quiet, WindowHandle box, EditKind kind,
               Known& known, const std::u16string& forPlayer, const std::u16string& summary);

    std::map<WindowHandle, Known> windows_;
    std::map<std::u16string, std::u16string> written_;  // player's name -> text last written
};

// The notes box of a window: 0 when it has none.
WindowHandle FindNotesBox(OtherWindows& others, QuietWriting& quiet, WindowHandle window,
                          EditKind* kind);

}  // namespace kibbo
