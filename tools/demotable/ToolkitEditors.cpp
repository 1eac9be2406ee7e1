// Notes editors of other toolkits, which the system does not know as edit
// controls: the canvas, a widget that a toolkit draws itself inside a native
// window that leaves WM_GETDLGCODE to DefWindowProc (it answers 0), and one
// that answers as Scintilla does (DLGC_HASSETSEL | DLGC_WANTALLKEYS). Both
// take a character in their window procedure, dispatched from the loop or
// sent; they hold their text as their window text (WM_GETTEXT reads it) and
// show it.
#include "Table.h"

namespace demotable {

namespace {

bool IsScintilla(HWND hwnd) {
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    return lstrcmpW(cls, kScintillaClass) == 0;
}

void Take(NotesWindow& n, wchar_t ch) {
    if (g.opt.keyDelayMs > 0) Sleep(static_cast<DWORD>(g.opt.keyDelayMs));
    if (ch == L'\r') {
        n.held += L"\r\n";
    } else if (ch >= 0x20) {
        n.held += ch;
    } else {
        return;  // a control character: no text
    }
    ++n.chars;
    CountKey(n);
    SetWindowTextW(n.edit, n.held.c_str());
    InvalidateRect(n.edit, nullptr, TRUE);
    UpdateNotesStatus(n);
}

LRESULT CALLBACK ToolkitEditorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CHAR:
            if (NotesWindow* n = FindNotes(hwnd)) Take(*n, static_cast<wchar_t>(wp));
            return 0;
        case WM_GETDLGCODE:
            if (IsScintilla(hwnd)) return DLGC_HASSETSEL | DLGC_WANTALLKEYS;
            break;  // the canvas: DefWindowProc's answer, 0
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

void RegisterToolkitEditors(HINSTANCE inst) {
    WNDCLASSW wc{};
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpfnWndProc = ToolkitEditorProc;
    for (const wchar_t* cls : {kCanvasClass, kScintillaClass}) {
        wc.lpszClassName = cls;
        RegisterClassW(&wc);
    }
}

void AddToolkitNotes(int& y) {
    auto add = [&](const std::wstring& title, const wchar_t* cls) {
        NotesWindow n;
        n.title = title;
        n.top = y;
        n.toolkitClass = cls;
        g.notes.push_back(n);
        y += 230;
    };
    for (auto& title : g.opt.canvasNotesTitles) add(title, kCanvasClass);
    for (auto& title : g.opt.scintillaNotesTitles) add(title, kScintillaClass);
}

}  // namespace demotable
