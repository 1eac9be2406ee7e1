// The demo table's state, the ids of its controls and messages, and the
// operations that its window procedures and its start share.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "HandGenerator.h"
#include "Layout.h"
#include "Options.h"

namespace demotable {

constexpr int kChatId = 100;
constexpr int kBetId = 101;
constexpr int kTableStatusId = 102;
constexpr int kNotesEditId = 200;
constexpr int kNotesStatusId = 201;

constexpr UINT kMsgDeal = WM_APP + 1;
constexpr UINT kMsgHang = WM_APP + 2;
constexpr UINT kMsgClear = WM_APP + 3;
constexpr UINT kMsgStop = WM_APP + 5;
constexpr UINT kMsgReportSelection = WM_APP + 7;  // posted to a notes window

constexpr UINT kMsgDealLine = WM_APP + 4;  // from the pace thread
constexpr int kHotKeyHang = 1;
constexpr int kMenuDeal = 1001;
constexpr int kMenuHang = 1002;
constexpr int kDefaultHangSeconds = 8;
constexpr UINT_PTR kTimerNotesCycle = 1;

const wchar_t kTableClass[] = L"KibboDemoTable";
const wchar_t kNotesClass[] = L"KibboDemoNotes";
const wchar_t kLoopEditorClass[] = L"KibboDemoLoopEditor";
const wchar_t kRichEditClass[] = L"RICHEDIT50W";  // from msftedit.dll
const wchar_t kCanvasClass[] = L"KibboDemoCanvas";
const wchar_t kScintillaClass[] = L"Scintilla";

struct NotesWindow {
    std::wstring title;
    int left = 0, top = 0;  // its place on the screen (Layout.h)
    HWND hwnd = nullptr;    // null while the notes cycle has it closed
    HWND edit = nullptr;
    HWND status = nullptr;
    bool loop = false;  // its editor takes keys only in the message loop
    bool rich = false;  // its editor is a RichEdit, whatever --richedit says
    std::wstring text;  // what its editor holds when it opens: the player's own notes
    // Its editor is another toolkit's, of this class (ToolkitEditors.cpp);
    // null for an EDIT, a RichEdit or a loop editor.
    const wchar_t* toolkitClass = nullptr;
    // Awkward notes windows (OddWindows.cpp): the focus goes to a "&Clear"
    // button beside the editor, or the editor has no size.
    bool clearButton = false;
    bool zeroSize = false;
    HWND button = nullptr;
    int clears = 0;       // clicks of the button
    int buttonChars = 0;  // WM_CHAR that reached the button
    int buttonFocus = 0;  // times the button got the focus
    int editFocus = 0;    // times the editor got the focus
    int activations = 0;
    DWORD activeTick = 0;  // GetTickCount at the last activation
    int chars = 0;
    // The loop editor: what it holds, the WM_CHAR sent to it (which it
    // ignores), the keys that came with Ctrl or Alt down (which it drops).
    std::wstring held;
    int sent = 0;
    int shortcuts = 0;
    // Characters taken while the next key already waited in the queue: keys
    // that came faster than the editor took them.
    int queued = 0;
    // The last burst of keys (no pause of more than kBurstGapMs between two):
    // how many, and the time from its first key to its last.
    ULONGLONG burstStart = 0, lastKey = 0;
    int burstKeys = 0;
    // Its editor's selection and text length as the editor itself gives
    // them (EM_GETSEL in its own thread), at the last of `reports` asks.
    int reports = 0;
    DWORD selStart = 0, selEnd = 0;
    int length = 0;
};

constexpr ULONGLONG kBurstGapMs = 150;

struct Table {
    Options opt;
    HWND hwnd = nullptr;
    HWND chat = nullptr;
    HWND bet = nullptr;
    HWND status = nullptr;
    WNDPROC chatProc = nullptr;
    WNDPROC betProc = nullptr;
    std::vector<NotesWindow> notes;

    std::deque<ChatLine> pending;  // lines still to be dealt; an empty one ends a hand
    std::vector<std::vector<std::wstring>> scriptHands;
    FILE* log = nullptr;
    ULONGLONG dealStart = 0;  // for --catch-up
    long long slotsDealt = 0;
    size_t nextCycled = 0;  // the notes window that the cycle takes next
    size_t nextScriptHand = 0;
    HandGenerator* generator = nullptr;
    int handsLeft = 0;  // hands still to be queued; -1: endless
    int lines = 0;      // dealt since the table opened
    int chatLines = 0;  // lines the chat holds now
    int dropped = 0;    // lines dropped from the chat's front (--chat-lines)
    int handsDealt = 0;
    int reads = 0;
    int readMs = 0;  // how long the chat took to copy its text for the last read
    int betChars = 0;
    int clicks = 0;       // left button presses on the table's own background
    int activations = 0;  // times the table became the active window
    DWORD clickTick = 0;  // GetTickCount at the last of each
    DWORD activeTick = 0;
    bool activeInFront = false;  // at its last activation, the foreground window
    const wchar_t* state = L"waiting";
    bool dealing = false;
    bool busy = false;  // with --busy-table: working in spells, until the deal stops
    std::atomic<bool> tickPosted{false};
};

extern Table g;

// Dealing (Dealing.cpp).
void UpdateTableStatus();
void UpdateNotesStatus(NotesWindow& n);
NotesWindow* FindNotes(HWND hwnd);
void AppendChat(const std::wstring& line);
void PrefillChat(size_t chars, std::uint32_t seed);
void StartDealing(int hands);
void DealLines(int slots);
int SlotsDue();
void Stop();
void CycleNotes();
DWORD WINAPI PaceThread(void*);
void Hang(int seconds);
// Reads a script of hands (UTF-8; an empty line ends a hand) into g.scriptHands.
bool LoadScript(const std::wstring& path, std::wstring& error);

// Windows (Windows.cpp).
// With --richedit, loads the RichEdit library; false when it is missing.
bool LoadRichEdit();
// The height of a line of the windows' font, and the room for the status
// lines: the table's three and a notes window's, so that each shows whole.
int UiLineHeight();
constexpr int kTableStatusLines = 3;
constexpr int kNotesStatusLines = 3;
// A notes window's outer size.
constexpr Extent kNotesExtent{320, 200};
// The table's client area: its chat, the bet box and the status lines beside it.
Extent TableClientSize();
LRESULT CALLBACK TableProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK NotesProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void OpenNotes(NotesWindow& n);

// Several tables (Tables.cpp).
std::wstring TableTitle(int k);
// The work area of the screen, and the table window's outer size.
Box WorkArea();
Extent TableExtent();
// Table k's place on the screen, and that of table 1's notes window i (Layout.h).
Box TablePlace(int k);
Box NotesPlace(int i);
// Table k's log: FILE with "-k" before its extension (table 1: FILE itself).
std::wstring TableLogPath(const std::wstring& log, int k);
// Table 1 with --tables N starts tables 2 to N.
void OpenOtherTables();
// Tables 2 to 4 end when table 1 ends.
void EndWithTableOne();

// Chat-only windows (ChatWindows.cpp), with --chat-windows N.
void OpenChatWindows(HINSTANCE inst);
// Earlier play from a generator of its own with this seed: whole hands, each
// line ending in CR LF, until the text holds at least `chars` characters.
std::wstring EarlierPlay(size_t chars, std::uint32_t seed, int* lines);

// Awkward windows (OddWindows.cpp).
constexpr int kNotesButtonId = 202;
constexpr UINT kMsgQuiet = WM_APP + 6;  // posted to the busy program: it stops being busy
const wchar_t kBusyClass[] = L"KibboDemoBusy";
// Adds the notes windows of --button-notes and --zero-notes to g.notes, from top y on.
void AddOddNotes(int& y);
// Their parts: the button after the editor is made; the focus on activation;
// the layout; a command from the button. Each returns false for a plain notes window.
void AddClearButton(NotesWindow& n);
HWND FocusOnActivation(NotesWindow& n);
bool LayOutOddNotes(NotesWindow& n, int w, int h);
bool OddNotesCommand(NotesWindow& n, WPARAM wp);
// The status line's extra fields for these windows (empty for the others).
std::wstring OddNotesStatus(const NotesWindow& n);
// Runs a message of a button notes window through IsDialogMessage, as a
// dialog-like client does: a character that the focus control does not want
// may click the button whose mnemonic it is. false for every other message.
bool TakeDialogMessage(MSG& m);
// With --hold-drawing: the timer that lets the chat's drawing go again.
constexpr UINT_PTR kTimerHoldDrawing = 8;
bool HoldDrawingTimer(WPARAM timer);
// With --busy-table: the table's own thread (its notes windows included, since
// they belong to it) works in spells of about that many milliseconds, as a
// client busy appending to a long chat does, and its message loop takes the
// messages sent to it and at most one other message between two spells.
// BusyTableSpell works one spell and returns true, or returns false at once
// when the table is not busy (any more).
void StartBusyTable();
bool BusyTableSpell();
// Starts the busy program: a window on a thread of its own that takes the
// front, then does not take messages for 2.5 s, in a cycle of 2.8 s.
void StartBusyFront();

// The loop editor (LoopEditor.cpp).
void RegisterLoopEditor(HINSTANCE inst);
// Takes a key message meant for a loop editor, in the message loop, before
// any dispatch; false for every other message.
bool TakeLoopKey(MSG& m);
// Counts one key that a notes editor took, for the burst on its status line.
void CountKey(NotesWindow& n);
// Paints the text that a self-drawn notes editor holds, on white.
void PaintHeldText(HWND editor);

// Other toolkits' notes editors (ToolkitEditors.cpp).
void RegisterToolkitEditors(HINSTANCE inst);
// Adds the notes windows of --canvas-notes and --scintilla-notes to g.notes,
// from top y on.
void AddToolkitNotes(int& y);

}  // namespace demotable
