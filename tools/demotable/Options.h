// The demo table's command line (see DemoTable.cpp for the options).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demotable {

struct Options {
    std::uint32_t seed = 0;
    bool seedGiven = false;
    std::wstring script;
    std::vector<std::wstring> notesTitles;
    // By notes window of notesTitles: its editor is a RichEdit (--rich-notes),
    // and the text it opens with, the player's own notes (--notes-text).
    std::vector<bool> notesRich;
    std::vector<std::wstring> notesTexts;
    std::vector<std::wstring> loopNotesTitles;  // their editors take keys in the loop
    int keyDelayMs = 0;                         // a notes editor's time per key
    int paceMs = 400;
    int hands = 0;  // 0: endless or the whole script
    bool wait = false;
    int prefillMb = 0;
    std::wstring log;
    int notesCycleMs = 0;
    bool catchUp = false;
    int editEveryMs = 0;    // with catchUp: a tick every editEveryMs; 0: every paceMs
    int chatLines = 0;      // the chat keeps its last chatLines lines; 0: all of them
    bool richEdit = false;  // the chat and the notes editors are RichEdit controls
    // Awkward windows (OddWindows.cpp).
    bool busyFront = false;                       // a program that holds the front, mostly busy
    std::vector<std::wstring> buttonNotesTitles;  // the focus on a "&Clear" button
    std::vector<std::wstring> zeroNotesTitles;    // an editor of no size
    // Other toolkits' editors (ToolkitEditors.cpp): one that answers
    // WM_GETDLGCODE with 0, and one that answers as Scintilla does.
    std::vector<std::wstring> canvasNotesTitles;
    std::vector<std::wstring> scintillaNotesTitles;
    int busyTableMs = 0;    // the table's thread works in spells this long
    int holdDrawingMs = 0;  // the chat's drawing stays held this long after each edit
    // Several tables: table 1 opens tables 2 to `tables`, each a demo table
    // of its own (--table-number K) with its own chat, dealer and log.
    int tables = 1;
    int tableNumber = 1;
    int chatWindows = 0;           // small chat-only windows beside the table (ChatWindows.cpp)
};

constexpr int kMaxChatWindows = 11;

constexpr int kMaxTables = 4;

// The fewest lines that --chat-lines accepts.
constexpr int kMinChatLines = 10;

// Reads the program's command line into o; false with a message in error for
// an unknown option, a missing value or a value out of range.
bool ParseOptions(Options& o, std::wstring& error);

}  // namespace demotable
