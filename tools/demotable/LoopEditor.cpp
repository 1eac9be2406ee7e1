// The loop editor: a notes editor of the kind some toolkits have, which takes
// its keys in the program's message loop, before any dispatch, and ignores a
// WM_CHAR sent to its window procedure. It holds its text as its window text
// (WM_GETTEXT reads it) and shows it.
#include "Table.h"

namespace demotable {

namespace {

bool IsModifier(WPARAM vk) {
    switch (vk) {
        case VK_SHIFT:
        case VK_LSHIFT:
        case VK_RSHIFT:
        case VK_CONTROL:
        case VK_LCONTROL:
        case VK_RCONTROL:
        case VK_MENU:
        case VK_LMENU:
        case VK_RMENU:
        case VK_LWIN:
        case VK_RWIN:
            return true;
    }
    return false;
}

// A key press other than a modifier, or a character, already waits in the
// editor's queue behind the one it takes now.
bool NextKeyWaits(HWND edit) {
    MSG next;
    if (PeekMessageW(&next, edit, WM_CHAR, WM_CHAR, PM_NOREMOVE)) return true;
    return PeekMessageW(&next, edit, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) &&
           !IsModifier(next.wParam);
}

bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

void Show(NotesWindow& n) {
    SetWindowTextW(n.edit, n.held.c_str());
    InvalidateRect(n.edit, nullptr, TRUE);
    UpdateNotesStatus(n);
}

LRESULT CALLBACK LoopEditorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CHAR:
            // Sent or dispatched: not how this editor takes its keys.
            if (NotesWindow* n = FindNotes(hwnd)) {
                ++n->sent;
                UpdateNotesStatus(*n);
            }
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            return 0;
        case WM_PAINT:
            PaintHeldText(hwnd);
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

void PaintHeldText(HWND editor) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(editor, &ps);
    RECT rc;
    GetClientRect(editor, &rc);
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (NotesWindow* n = FindNotes(editor)) {
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        DrawTextW(dc, n->held.c_str(), static_cast<int>(n->held.size()), &rc, DT_LEFT);
    }
    EndPaint(editor, &ps);
}

void RegisterLoopEditor(HINSTANCE inst) {
    WNDCLASSW wc{};
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpfnWndProc = LoopEditorProc;
    wc.lpszClassName = kLoopEditorClass;
    RegisterClassW(&wc);
}

bool TakeLoopKey(MSG& m) {
    if (m.message < WM_KEYFIRST || m.message > WM_KEYLAST) return false;
    NotesWindow* n = FindNotes(m.hwnd);
    if (!n || !n->loop || m.hwnd != n->edit) return false;
    switch (m.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (IsModifier(m.wParam)) return true;
            if (Down(VK_CONTROL) || Down(VK_MENU)) {  // a shortcut: dropped, counted
                ++n->shortcuts;
                UpdateNotesStatus(*n);
                return true;
            }
            TranslateMessage(&m);  // its character comes next through this loop
            return true;
        case WM_CHAR: {  // posted to the editor, or made by TranslateMessage above
            if (g.opt.keyDelayMs > 0) Sleep(static_cast<DWORD>(g.opt.keyDelayMs));
            const wchar_t ch = static_cast<wchar_t>(m.wParam);
            if (ch == L'\r') {
                n->held += L"\r\n";
            } else if (ch >= 0x20) {
                n->held += ch;
            } else {  // a control character: what Ctrl and a letter make
                ++n->shortcuts;
                UpdateNotesStatus(*n);
                return true;
            }
            ++n->chars;
            if (NextKeyWaits(n->edit)) ++n->queued;
            CountKey(*n);
            Show(*n);
            return true;
        }
        default:  // key ups, system and dead characters: taken, nothing to do
            return true;
    }
}

}  // namespace demotable
