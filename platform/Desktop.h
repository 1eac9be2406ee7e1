// What the program asks of the window system, in pieces by job. The logic
// calls only these; platform/win32/ implements them with the Win32 API, and
// the tests with a fake desktop. Each unit takes the pieces that it uses.
//
// One convention for results: a query that may go unanswered (another
// program's thread did not answer in time, the window is gone) returns an
// optional, nullopt then; an action returns whether it was done; a query
// that always has an answer returns it. A window handle of 0 names no window.
// Lengths are in UTF-16 characters.
#pragma once

#include <cstdint>

namespace kibbo {

// Names any window of any process; 0 names none.
using WindowHandle = std::uintptr_t;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

class OwnWindow;
class StartUp;
class OtherWindows;
class NotesTyping;
class QuietWriting;
class PlayersWindow;

// All the pieces, as the program's window is handed them at start.
struct Desktop {
    OwnWindow& window;
    StartUp& startUp;
    OtherWindows& others;
    NotesTyping& typing;
    QuietWriting& quiet;
    PlayersWindow& playersWindow;
};

}  // namespace kibbo
