// The notes filler: for every top-level window titled "Notes for" and a
// player's name, types that player's preflop summary into it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/NotesTyping.h"
#include "platform/OtherWindows.h"

namespace kibbo {

// Length of the title string that the filler works on: the title, a NUL and
// blanks up to this many characters.
inline constexpr std::int32_t kNotesTitleChars = 260;

// The player's summary for a name that still carries one character too many
// (the NUL after the title text): drops that character from theName and
// returns the summary, or the empty string for an unknown player.
using StatStringSource = std::function<std::u16string(std::u16string& theName)>;

// The enumeration callback, called once per top-level window hWnd on every tick.
// Returns 1 to go on with the next window, 0 to stop the enumeration for this
// tick (any error on the way: the notes window went away, would not come to
// the foreground, or would not take the keys). A notes window whose focus
// control takes no text (SendKeys refused) is not an error: nothing is typed
// there, and the result is 1.
std::int32_t NotesEnumProc(WindowHandle hWnd, OtherWindows& others, NotesTyping& typing,
                           const StatStringSource& getStatString);

// The title string of a top-level window as the filler works on it: its
// title text (at most kNotesTitleChars - 1 characters of it; none when it
// cannot be read), a NUL, then blanks up to kNotesTitleChars characters.
std::u16string NotesTitleString(OtherWindows& others, WindowHandle hWnd);

// For a title string of a notes window ("Notes for" in it, and three words at
// blanks and commas): its third word, the player's name and the NUL; nullopt
// for any other title.
std::optional<std::u16string> NotesNameWord(const std::u16string& title);

}  // namespace kibbo
