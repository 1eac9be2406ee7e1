// The window procedures of the table, its chat and bet box, and the notes
// windows, each counting what it receives for the status lines.
#include <richedit.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "Table.h"

namespace demotable {

// Stands in front of the chat's own procedure and times each WM_GETTEXT around the call that does
// the copying. The log gets the buffer size asked for (wp, in characters), the characters copied
// (r) and the time. GetTickCount64 advances in steps of some 10 to 16 ms, so a quick read often
// shows as 0.
LRESULT CALLBACK ChatProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_GETTEXT) {
        const ULONGLONG start = GetTickCount64();
        LRESULT r = CallWindowProcW(g.chatProc, hwnd, msg, wp, lp);
        g.readMs = static_cast<int>(GetTickCount64() - start);
        ++g.reads;
        if (g.log) {
            std::fprintf(g.log, "read\t%llu\t%lld\t%d ms\n", static_cast<unsigned long long>(wp),
                         static_cast<long long>(r), g.readMs);
            // Flushed per read, so that the log can be followed while the table runs.
            std::fflush(g.log);
        }
        UpdateTableStatus();
        return r;
    }
    return CallWindowProcW(g.chatProc, hwnd, msg, wp, lp);
}

// Counts a character before the box handles it. Backspace and Enter arrive as WM_CHAR too and are
// counted as well.
LRESULT CALLBACK BetProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CHAR) {
        ++g.betChars;
        UpdateTableStatus();
    }
    return CallWindowProcW(g.betProc, hwnd, msg, wp, lp);
}

// The window procedure of a notes editor's class (EDIT or RichEdit), kept on
// the editor itself: the two classes have procedures of their own.
const wchar_t kEditProcProp[] = L"KibboDemoEditProc";

LRESULT CALLBACK NotesEditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    const auto original = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kEditProcProp));
    if (msg == WM_NCDESTROY) RemovePropW(hwnd, kEditProcProp);
    if (msg == WM_SETFOCUS) {
        if (NotesWindow* n = FindNotes(hwnd)) {
            ++n->editFocus;
            if (n->zeroSize) UpdateNotesStatus(*n);  // the only status that shows it
        }
    }
    if (msg == WM_CHAR) {
        if (g.opt.keyDelayMs > 0) Sleep(static_cast<DWORD>(g.opt.keyDelayMs));
        if (NotesWindow* n = FindNotes(hwnd)) {
            ++n->chars;
            CountKey(*n);
            UpdateNotesStatus(*n);
        }
    }
    return CallWindowProcW(original, hwnd, msg, wp, lp);
}

// A stock object belongs to the system and need not be deleted, so one handle serves all controls.
HFONT UiFont() {
    static HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return font;
}

int UiLineHeight() {
    static const int height = [] {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, UiFont());
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return tm.tmHeight > 0 ? static_cast<int>(tm.tmHeight) : 13;
    }();
    return height;
}

namespace {

// The table's client area, left to right and top to bottom: the chat; below
// it the bet box, and right of that the status lines, as many as the longest
// status takes at that width.
constexpr int kMargin = 10;
constexpr int kChatWidth = 570, kChatHeight = 280;
constexpr int kBetWidth = 160, kBetHeight = 24;
constexpr int kStatusWidth = 400;
int BelowChat() { return kMargin + kChatHeight + kMargin - 2; }
int StatusHeight(int lines) { return lines * UiLineHeight() + 2; }

}  // namespace

Extent TableClientSize() {
    const int below = std::max(kBetHeight + 4, StatusHeight(kTableStatusLines));
    return {kMargin + kChatWidth + kMargin, BelowChat() + below + kMargin};
}

bool LoadRichEdit() {
    const bool wanted = g.opt.richEdit || std::find(g.opt.notesRich.begin(), g.opt.notesRich.end(),
                                                    true) != g.opt.notesRich.end();
    return !wanted || LoadLibraryW(L"msftedit.dll") != nullptr;
}

// The class of the chat and the notes editors: EDIT, or RichEdit with --richedit.
const wchar_t* EditorClass() { return g.opt.richEdit ? kRichEditClass : L"EDIT"; }

// Lifts the limit on the text an editor holds (an EDIT keeps 30,000
// characters, a RichEdit 32,767 unless told otherwise).
void NoTextLimit(HWND editor, bool rich = g.opt.richEdit) {
    if (rich)
        SendMessageW(editor, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    else
        SendMessageW(editor, EM_SETLIMITTEXT, 0, 0);
}

// For a child window the menu argument carries the control's id, which comes back in the low word
// of WM_COMMAND. The font is set without a redraw.
HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w,
           int h, int id) {
    HWND c = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), FALSE);
    return c;
}

LRESULT CALLBACK TableProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE: {
            // A chat that drops its oldest lines does not wrap: each of its
            // lines is one line of the control, which the trimming counts on.
            const DWORD noWrap = g.opt.chatLines > 0 ? WS_HSCROLL | ES_AUTOHSCROLL : 0;
            g.chat =
                Child(hwnd, EditorClass(), L"",
                      WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | noWrap,
                      kMargin, kMargin, kChatWidth, kChatHeight, kChatId);
            if (noWrap && g.opt.richEdit) SendMessageW(g.chat, EM_SETTARGETDEVICE, 0, 1);
            g.bet = Child(hwnd, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kMargin,
                          BelowChat() + 4, kBetWidth, kBetHeight, kBetId);
            g.status =
                Child(hwnd, L"STATIC", L"", SS_LEFT, kMargin + kBetWidth + kMargin, BelowChat(),
                      kStatusWidth, StatusHeight(kTableStatusLines), kTableStatusId);
            NoTextLimit(g.chat);
            g.chatProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(g.chat, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ChatProc)));
            g.betProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(g.bet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BetProc)));
            return 0;
        }
        case WM_ACTIVATE:
            // Like a client's chat input: the focus goes to the bet box.
            if (LOWORD(wp) != WA_INACTIVE) {
                ++g.activations;
                g.activeTick = GetTickCount();
                g.activeInFront = GetForegroundWindow() == hwnd;
                UpdateTableStatus();
                SetFocus(g.bet);
            }
            return 0;
        case WM_LBUTTONDOWN:
            ++g.clicks;
            g.clickTick = GetTickCount();
            UpdateTableStatus();
            return 0;
        case kMsgDealLine:
            g.tickPosted = false;
            if (g.dealing) {
                int slots = SlotsDue();
                g.slotsDealt += slots;
                if (slots > 0) DealLines(slots);
            }
            return 0;
        case WM_COMMAND:
            if (LOWORD(wp) == kMenuDeal) StartDealing(0);
            if (LOWORD(wp) == kMenuHang) Hang(kDefaultHangSeconds);
            return 0;
        case WM_HOTKEY:
            if (wp == kHotKeyHang) Hang(kDefaultHangSeconds);
            return 0;
        case kMsgDeal:
            StartDealing(static_cast<int>(wp));
            return 0;
        case kMsgHang:
            Hang(static_cast<int>(wp));
            return 0;
        case kMsgStop:
            Stop();
            return 0;
        case WM_TIMER:
            if (wp == kTimerNotesCycle) CycleNotes();
            HoldDrawingTimer(wp);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK NotesProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    NotesWindow* n = FindNotes(hwnd);
    switch (msg) {
        case WM_ACTIVATE:
            // The typed keys must reach the edit control, not the frame.
            if (n && LOWORD(wp) != WA_INACTIVE) {
                ++n->activations;
                n->activeTick = GetTickCount();
                UpdateNotesStatus(*n);
                SetFocus(FocusOnActivation(*n));
            }
            return 0;
        case WM_SIZE:
            if (n && n->edit && !LayOutOddNotes(*n, LOWORD(lp), HIWORD(lp))) {
                const int w = LOWORD(lp), h = HIWORD(lp);
                const int status = StatusHeight(kNotesStatusLines);
                MoveWindow(n->edit, 0, 0, w, h - status - 4, TRUE);
                MoveWindow(n->status, 4, h - status - 2, w - 8, status, TRUE);
            }
            return 0;
        case kMsgClear:
            if (n) {
                n->held.clear();
                SetWindowTextW(n->edit, L"");
                n->activations = 0;
                n->chars = n->sent = n->shortcuts = n->queued = n->burstKeys = 0;
                UpdateNotesStatus(*n);
            }
            return 0;
        case kMsgReportSelection:
            if (n && n->edit) {
                DWORD start = 0, end = 0;
                SendMessageW(n->edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                             reinterpret_cast<LPARAM>(&end));
                n->selStart = start;
                n->selEnd = end;
                n->length = GetWindowTextLengthW(n->edit);
                ++n->reports;
                UpdateNotesStatus(*n);
            }
            return 0;
        case WM_COMMAND:
            if (n && OddNotesCommand(*n, wp)) return 0;
            break;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_NCDESTROY:
            if (n) n->hwnd = n->edit = n->status = nullptr;
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void OpenNotes(NotesWindow& n) {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    n.activations = n.chars = n.sent = n.shortcuts = n.queued = n.burstKeys = 0;
    n.held.clear();
    n.hwnd =
        CreateWindowExW(0, kNotesClass, n.title.c_str(), WS_OVERLAPPEDWINDOW, n.left, n.top,
                        kNotesExtent.width, kNotesExtent.height, nullptr, nullptr, inst, nullptr);
    if (n.loop || n.toolkitClass) {
        n.edit = Child(n.hwnd, n.loop ? kLoopEditorClass : n.toolkitClass, L"", 0, 0, 0, 100, 100,
                       kNotesEditId);
    } else {
        // No scroll bar: under Wine its update per typed character costs
        // milliseconds, and the keys would then hold up the whole table.
        const bool rich = n.rich || g.opt.richEdit;
        n.edit = Child(n.hwnd, rich ? kRichEditClass : L"EDIT", L"",
                       ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0, 0, 100, 100, kNotesEditId);
        NoTextLimit(n.edit, rich);
        if (!n.text.empty()) SetWindowTextW(n.edit, n.text.c_str());
        SetPropW(n.edit, kEditProcProp,
                 reinterpret_cast<HANDLE>(GetWindowLongPtrW(n.edit, GWLP_WNDPROC)));
        SetWindowLongPtrW(n.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NotesEditProc));
    }
    n.status = Child(n.hwnd, L"STATIC", L"", SS_LEFT, 0, 0, 100, 18, kNotesStatusId);
    AddClearButton(n);
    RECT rc;
    GetClientRect(n.hwnd, &rc);
    SendMessageW(n.hwnd, WM_SIZE, 0, MAKELPARAM(rc.right, rc.bottom));
    UpdateNotesStatus(n);
    ShowWindow(n.hwnd, SW_SHOWNOACTIVATE);
}

}  // namespace demotable
