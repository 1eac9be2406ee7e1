// A small stand-in for an online poker client, for trying Kibbo out and for the
// end-to-end tests. It opens a table window whose chat control shows dealer
// lines and grows as hands are played, plus "Notes for <name>" windows that
// take typed keys.
//
// Everything a test needs is reachable through the window system:
//   table window  class "KibboDemoTable"
//     chat        EDIT (with --richedit: RICHEDIT50W), id 100, multi-line,
//                 read-only; counts WM_GETTEXT it answers
//     bet box     EDIT, id 101, single-line; gets the focus whenever the table is
//                 activated; counts every character it receives
//     status      STATIC, id 102: "lines=N chatlines=N dropped=N hands=N reads=N
//                 readms=N betchars=N clicks=N activations=N clicktick=T
//                 activetick=T infront=B state=S" (lines: dealt so far;
//                 chatlines: lines the chat holds now; dropped: lines it
//                 dropped from its front; readms: time the chat took to copy
//                 its text for the last WM_GETTEXT; clicks: left button presses on the
//                 table's background; activations: times it became the active
//                 window; T: GetTickCount at the last of each; B: 1 when it
//                 was the foreground window at its last activation; S:
//                 waiting, dealing, done, hung)
//   notes window  class "KibboDemoNotes", title as given
//     notes       EDIT (with --richedit: RICHEDIT50W), id 200, multi-line; takes
//                 the focus on WM_ACTIVATE
//                 (with --loop-notes: a "KibboDemoLoopEditor", see LoopEditor.cpp)
//                 (with --canvas-notes: a "KibboDemoCanvas", with
//                 --scintilla-notes: a "Scintilla", see ToolkitEditors.cpp)
//     status      STATIC, id 201: "activations=N chars=N burstkeys=N burstms=N
//                 activetick=T" (chars: WM_CHAR received; burst: the last run
//                 of keys with no pause over 150 ms, and the time from its
//                 first key to its last; T: GetTickCount at the last
//                 activation); a loop editor's adds "holds=N sent=N
//                 shortcuts=N queued=N" (queued: characters taken while the
//                 next key or character already waited in its queue)
// Statics hold their text as the window caption, so GetWindowText reads them
// without sending a message (also while the table hangs).
//
// Commands, posted to the table window (or chosen from its menu):
//   WM_APP + 1  deal: wParam = number of hands to deal now, 0 = all (scripted)
//               or endless (generated)
//   WM_APP + 2  hang: stop pumping messages for wParam seconds
//   WM_APP + 5  stop: deal no further line, open every notes window that the
//               cycle has closed and stop the cycle
// Posted to a notes window:
//   WM_APP + 3  clear its text and counters
//   WM_APP + 7  add its editor's selection and text length, as the editor
//               gives them in its own thread, to its status: "reports=N
//               selstart=S selend=E length=L" (N: the asks so far)
// Ctrl+Alt+H hangs the table for 8 seconds.
//
// Command line:
//   --seed N         seed of the generated hands (default: from the clock)
//   --script FILE    deal the lines of FILE (UTF-8) instead of generated hands;
//                    an empty line ends a hand
//   --notes NAME     open a notes window titled "Notes for NAME" (repeatable)
//   --notes-title T  open a notes window titled exactly T (repeatable)
//   --loop-notes NAME  open a notes window "Notes for NAME" whose editor takes
//                    keys only in the message loop, as some toolkits do, and
//                    ignores a WM_CHAR sent to it (repeatable)
//   --rich-notes NAME  the same as --notes with a RichEdit editor
//                    (RICHEDIT50W), whatever --richedit says
//   --notes-text T   the notes window of the --notes, --rich-notes or
//                    --notes-title before it opens with T in its editor, the
//                    player's own notes ("\n", a backslash and n, is a line end)
//   --notes-fill N   that notes window's editor opens with N characters more
//                    of the player's own notes (after the --notes-text):
//                    numbered lines of 56 characters and CR LF, the last one
//                    cut at N (a command line cannot carry such a text)
//   --key-delay MS   a notes editor (loop editor or EDIT) takes MS milliseconds
//                    over each key
//   --pace MS        milliseconds between two chat lines (default 400)
//   --hands N        deal N hands, then stop (default: endless / whole script)
//   --wait           deal nothing until a deal command arrives
//   --prefill MB     the chat already holds about MB megabytes (million
//                    characters) of earlier generated play when the table opens
//   --log FILE       write every dealt line to FILE (UTF-8), after the street,
//                    player and action word that the generator meant by it:
//                    "street<TAB>player<TAB>action<TAB>line" (empty fields for
//                    lines that are no action, and for scripted lines); and
//                    every WM_GETTEXT of the chat: "read<TAB>buffer
//                    size<TAB>characters copied<TAB>N ms"
//   --catch-up       deal by the clock: a tick deals every line that is due
//                    since the deal started, in one edit of the chat (a chat
//                    of many megabytes is slow to edit under Wine)
//   --edit-every MS  deal by the clock as --catch-up does, with a tick every MS
//                    milliseconds rather than every --pace: fewer edits of the
//                    chat, each with more lines (with --chat-lines, an edit
//                    of an EDIT chat took 75 to 150 ms under Wine here, of a
//                    RichEdit one 7 ms)
//   --notes-cycle MS every MS milliseconds the next notes window in turn
//                    closes, or opens again when the cycle had closed it
//   --chat-lines N   the chat keeps only its last N lines (N >= 10), as clients
//                    with a history limit do: each edit that appends lines
//                    first drops the oldest ones (EM_SETSEL from 0 to the
//                    EM_LINEINDEX of the first line kept, EM_REPLACESEL with
//                    nothing), in the same message, and the chat does not wrap
//                    its lines. With --prefill it opens with the last N lines
//                    of the earlier play; with --catch-up a tick's lines go in
//                    together; the --log keeps every line dealt
//   --richedit       the chat and the notes editors are RichEdit controls
//                    (RICHEDIT50W of msftedit.dll, text limit lifted); their
//                    WM_GETTEXT gives line ends as CR LF, as an EDIT's does
//   --busy-front     open "Busy program" (class "KibboDemoBusy"), a window on a
//                    thread of its own that takes the front and then takes no
//                    message for 2.5 s, every 2.8 s; its STATIC says "state=S
//                    cycles=N" (S: awake, busy, quiet); WM_APP + 6 posted to it
//                    ends the busy spells (it takes it at its next awake time)
//   --button-notes NAME  a notes window "Notes for NAME" whose focus goes to a
//                    "&Clear" button (id 202) below its editor; its messages
//                    go through IsDialogMessage, as a dialog's do, so a
//                    character "c" that reaches the button clicks it, which
//                    clears the editor; the status adds "clears=N
//                    buttonchars=N buttonfocus=N" (WM_CHAR that reached the
//                    button, and the times it got the focus)
//   --zero-notes NAME  a notes window "Notes for NAME" whose editor has no size;
//                    the status adds "editfocus=N" (the times the editor got
//                    the focus)
//   --canvas-notes NAME  a notes window "Notes for NAME" whose editor is drawn
//                    by its program, as toolkits do that draw their own
//                    widgets inside one native window: class
//                    "KibboDemoCanvas", WM_GETDLGCODE left to DefWindowProc
//                    (it answers 0), a WM_CHAR taken in its window procedure
//   --scintilla-notes NAME  a notes window "Notes for NAME" whose editor
//                    answers WM_GETDLGCODE as Scintilla does
//                    (DLGC_HASSETSEL | DLGC_WANTALLKEYS): class "Scintilla",
//                    a WM_CHAR taken in its window procedure
//   --busy-table MS  the table's thread (its notes windows included) works in
//                    spells of 75 to 125 % of MS milliseconds (at most 5000)
//                    and between two spells takes the messages sent to it just
//                    then and at most one other message, until a stop command
//                    ends the deal: it never counts as hung, but each message
//                    sent to it waits for a spell to end
//   --hold-drawing MS  each edit of the chat holds its drawing (WM_SETREDRAW
//                    FALSE), as clients do around a batch of edits, and lets it
//                    go MS milliseconds later (at most 900), answering messages
//                    meanwhile; a RichEdit chat (--richedit) then counts as not
//                    visible, and WindowFromPoint names the table at its place
//                    (Wine's EDIT keeps its visible flag through WM_SETREDRAW)
//   --tables N       N table windows (1 to 4), "Demo table 1" to
//                    "Demo table N": tables 2 to N are demo tables of their own
//                    started by table 1 with its options (without its notes
//                    windows and the busy program) and --table-number K; each
//                    has its own chat, dealer (seed + K - 1) and log (FILE with
//                    "-K" before its extension), and some players sit at two
//                    tables (see HandGenerator.h); they end when table 1 ends.
//                    They stand apart as far as the screen has room, the
//                    notes windows below them or at the right edge (Layout.h)
//   --table-number K this window is table K of several: its title, place,
//                    players, seed and log follow from K
//   --chat-windows N N small windows (0 to 11) "Demo chat K reads=R", class
//                    "KibboDemoChat", below the table, each with a read-only
//                    EDIT chat of dealer lines that gains "Dealer: Kofi folds"
//                    every second; R counts the WM_GETTEXT of that chat
#include <windows.h>

#include "HandGenerator.h"
#include "Options.h"
#include "Table.h"

using namespace demotable;

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int show) {
    std::wstring error;
    if (!ParseOptions(g.opt, error) ||
        (!g.opt.script.empty() && !LoadScript(g.opt.script, error))) {
        MessageBoxW(nullptr, error.c_str(), L"Demo table", MB_OK);
        return 2;
    }
    if (!LoadRichEdit()) {
        MessageBoxW(nullptr, L"--richedit: msftedit.dll cannot be loaded", L"Demo table", MB_OK);
        return 2;
    }
    if (!g.opt.seedGiven) g.opt.seed = GetTickCount();
    const int k = g.opt.tableNumber;
    EndWithTableOne();
    HandGenerator generator(g.opt.seed + static_cast<std::uint32_t>(k - 1), k);
    g.generator = &generator;

    WNDCLASSW wc{};
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpfnWndProc = TableProc;
    wc.lpszClassName = kTableClass;
    RegisterClassW(&wc);
    wc.lpfnWndProc = NotesProc;
    wc.lpszClassName = kNotesClass;
    RegisterClassW(&wc);
    RegisterLoopEditor(inst);
    RegisterToolkitEditors(inst);

    HMENU menu = CreateMenu();
    HMENU tableMenu = CreatePopupMenu();
    AppendMenuW(tableMenu, MF_STRING, kMenuDeal, L"&Deal");
    AppendMenuW(tableMenu, MF_STRING, kMenuHang, L"&Hang for 8 seconds\tCtrl+Alt+H");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(tableMenu), L"&Table");

    // The tables side by side as far as the screen has room, the notes
    // windows where no table stands, none of them in Kibbo's corner (Layout.h).
    const Box at = TablePlace(k);
    g.hwnd = CreateWindowExW(0, kTableClass, TableTitle(k).c_str(), WS_OVERLAPPEDWINDOW, at.left,
                             at.top, at.width, at.height, nullptr, menu, inst, nullptr);
    RegisterHotKey(g.hwnd, kHotKeyHang, MOD_CONTROL | MOD_ALT, 'H');

    if (g.opt.prefillMb > 0)
        PrefillChat(static_cast<size_t>(g.opt.prefillMb) * 1000000, g.opt.seed + 1);
    const std::wstring logPath = TableLogPath(g.opt.log, k);
    if (!logPath.empty() && !(g.log = _wfopen(logPath.c_str(), L"wb"))) {
        MessageBoxW(nullptr, (L"cannot write " + logPath).c_str(), L"Demo table", MB_OK);
        return 2;
    }
    AppendChat(L"Dealer: Welcome to demo table " + std::to_wstring(k) +
               L", No Limit Hold'em 0.25/0.50");
    std::wstring seated = L"Dealer: Seated:";
    for (int s = 0; s < generator.Seats(); ++s)
        seated += (s ? L", " : L" ") + std::wstring(generator.Names()[s]);
    AppendChat(seated);
    g.lines = 0;
    UpdateTableStatus();

    for (size_t i = 0; i < g.opt.notesTitles.size(); ++i) {
        NotesWindow n;
        n.title = g.opt.notesTitles[i];
        n.rich = g.opt.notesRich[i];
        n.text = g.opt.notesTexts[i];
        g.notes.push_back(n);
    }
    for (auto& title : g.opt.loopNotesTitles) {
        NotesWindow n;
        n.title = title;
        n.loop = true;
        g.notes.push_back(n);
    }
    int y = 40;  // the other kinds' first top; every window's place is set below
    AddToolkitNotes(y);
    AddOddNotes(y);
    // Each notes window in its place, in the order they were added.
    for (size_t i = 0; i < g.notes.size(); ++i) {
        const Box place = NotesPlace(static_cast<int>(i));
        g.notes[i].left = place.left;
        g.notes[i].top = place.top;
    }
    for (auto& n : g.notes) OpenNotes(n);
    ShowWindow(g.hwnd, show);
    SetForegroundWindow(g.hwnd);
    if (!g.opt.wait) StartDealing(g.opt.hands);
    if (g.opt.notesCycleMs > 0)
        SetTimer(g.hwnd, kTimerNotesCycle, static_cast<UINT>(g.opt.notesCycleMs), nullptr);
    CloseHandle(CreateThread(nullptr, 0, PaceThread, nullptr, 0, nullptr));
    if (g.opt.busyFront) StartBusyFront();
    OpenOtherTables();
    OpenChatWindows(inst);
    StartBusyTable();

    MSG m;
    for (;;) {
        if (BusyTableSpell()) {
            // Between two spells: what is sent to the thread now, and at most
            // one message of its queue.
            if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) continue;
            if (m.message == WM_QUIT) break;
        } else if (GetMessageW(&m, nullptr, 0, 0) <= 0) {
            break;
        }
        if (TakeLoopKey(m)) continue;  // a loop editor's key, never dispatched
        if (TakeDialogMessage(m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}
