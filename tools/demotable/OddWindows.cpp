// Awkward windows a player's desktop may hold: a program that keeps the front
// and is busy most of the time, a notes window whose focus is on a "&Clear"
// button, and one whose editor has no size.
#include <cwchar>

#include "Table.h"

namespace demotable {

namespace {

constexpr DWORD kBusyMs = 2500;  // not taking messages
constexpr DWORD kAwakeMs = 300;  // taking them, between two busy spells

WNDPROC g_buttonProc = nullptr;

LRESULT CALLBACK NotesButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CHAR || msg == WM_SETFOCUS) {
        if (NotesWindow* n = FindNotes(GetParent(hwnd))) {
            ++(msg == WM_CHAR ? n->buttonChars : n->buttonFocus);
            UpdateNotesStatus(*n);
        }
    }
    return CallWindowProcW(g_buttonProc, hwnd, msg, wp, lp);
}

// --- the busy program

HWND g_busyStatus = nullptr;

void BusyStatus(const wchar_t* state, int cycles) {
    wchar_t buf[80];
    swprintf(buf, 80, L"state=%ls cycles=%d", state, cycles);
    SetWindowTextW(g_busyStatus, buf);
}

LRESULT CALLBACK BusyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) return 0;  // ends with the table
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Takes this thread's messages for ms milliseconds; false once told to be
// quiet or to quit.
bool Awake(DWORD ms, bool& quiet) {
    const ULONGLONG until = GetTickCount64() + ms;
    for (;;) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) return false;
            if (m.message == kMsgQuiet) quiet = true;
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        if (quiet) return false;
        const ULONGLONG now = GetTickCount64();
        if (now >= until) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
    }
}

DWORD WINAPI BusyThread(void*) {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpfnWndProc = BusyProc;
    wc.lpszClassName = kBusyClass;
    RegisterClassW(&wc);
    // Below the notes windows, clear of the table's chat.
    HWND busy = CreateWindowExW(0, kBusyClass, L"Busy program", WS_OVERLAPPEDWINDOW, 900, 700, 320,
                                120, nullptr, nullptr, inst, nullptr);
    g_busyStatus = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 4, 4, 300,
                                   20, busy, nullptr, inst, nullptr);
    BusyStatus(L"awake", 0);
    ShowWindow(busy, SW_SHOW);
    bool quiet = false;
    int cycles = 0;
    while (Awake(kAwakeMs, quiet)) {
        // It takes the front, as a program does that opens something, and
        // then is busy: its thread takes no message meanwhile.
        SetForegroundWindow(busy);
        BusyStatus(L"busy", ++cycles);
        Sleep(kBusyMs);
        BusyStatus(L"awake", cycles);
    }
    if (!quiet) return 0;
    BusyStatus(L"quiet", cycles);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}

}  // namespace

void AddOddNotes(int& y) {
    auto add = [&](const std::wstring& title, bool button) {
        NotesWindow n;
        n.title = title;
        n.top = y;
        n.clearButton = button;
        n.zeroSize = !button;
        g.notes.push_back(n);
        y += 230;
    };
    for (auto& title : g.opt.buttonNotesTitles) add(title, true);
    for (auto& title : g.opt.zeroNotesTitles) add(title, false);
}

void AddClearButton(NotesWindow& n) {
    if (!n.clearButton) return;
    n.button = CreateWindowExW(
        0, L"BUTTON", L"&Clear", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 60, 22,
        n.hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNotesButtonId)),
        GetModuleHandleW(nullptr), nullptr);
    SendMessageW(n.button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    g_buttonProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(n.button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NotesButtonProc)));
}

HWND FocusOnActivation(NotesWindow& n) { return n.clearButton ? n.button : n.edit; }

bool LayOutOddNotes(NotesWindow& n, int w, int h) {
    if (n.zeroSize) {
        MoveWindow(n.edit, 0, 0, 0, 0, TRUE);
        MoveWindow(n.status, 4, h - 20, w - 8, 18, TRUE);
        return true;
    }
    if (!n.clearButton) return false;
    MoveWindow(n.edit, 0, 0, w, h - 48, TRUE);
    if (n.button) MoveWindow(n.button, 4, h - 46, 60, 22, TRUE);
    MoveWindow(n.status, 4, h - 20, w - 8, 18, TRUE);
    return true;
}

bool OddNotesCommand(NotesWindow& n, WPARAM wp) {
    if (!n.clearButton || LOWORD(wp) != kNotesButtonId || HIWORD(wp) != BN_CLICKED) return false;
    ++n.clears;
    SetWindowTextW(n.edit, L"");
    UpdateNotesStatus(n);
    return true;
}

std::wstring OddNotesStatus(const NotesWindow& n) {
    if (n.zeroSize) return L" editfocus=" + std::to_wstring(n.editFocus);
    if (!n.clearButton) return {};
    return L" clears=" + std::to_wstring(n.clears) + L" buttonchars=" +
           std::to_wstring(n.buttonChars) + L" buttonfocus=" + std::to_wstring(n.buttonFocus);
}

bool TakeDialogMessage(MSG& m) {
    for (auto& n : g.notes) {
        if (!n.clearButton || !n.hwnd) continue;
        if (m.hwnd == n.hwnd || IsChild(n.hwnd, m.hwnd)) return IsDialogMessageW(n.hwnd, &m) != 0;
    }
    return false;
}

void StartBusyTable() { g.busy = g.opt.busyTableMs > 0; }

bool BusyTableSpell() {
    if (!g.busy) return false;
    // Spells of 75 to 125 % of the length asked for: a busy client's work
    // keeps no beat, so it never stays in step with a program that looks at
    // it once a second.
    static unsigned rnd = 2718u;
    rnd = rnd * 1103515245u + 12345u;
    Sleep(static_cast<DWORD>(g.opt.busyTableMs) * (75 + (rnd >> 16) % 51) / 100);
    return true;
}

void StartBusyFront() { CloseHandle(CreateThread(nullptr, 0, BusyThread, nullptr, 0, nullptr)); }

}  // namespace demotable
