#include "platform/win32/PlayersWindow.h"

#include <cstdint>

#include "app/PlayersCells.h"
#include "app/frmPlayers.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/PlayersLayout.h"
#include "platform/win32/PopupMenu.h"
#include "platform/win32/Resources.h"
#include "platform/win32/TextBuffer.h"
#include "platform/win32/Win32Platform.h"

namespace kibbo::win32 {

static_assert(kPlayersColumnWidths96.size() == kPlayersColumns);

namespace {

constexpr wchar_t kClassName[] = L"Kibbo.frmPlayers";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;
constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS;
constexpr DWORD kListExStyle = WS_EX_CLIENTEDGE;
constexpr int kIdList = 100;
// How long after a show without the keyboard the window refuses an
// activation that no click in it asked for.
constexpr ULONGLONG kQuietShowMs = 2000;

// The functions of newer systems, where they are.
template <typename Fn>
Fn User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

int SystemMetric(int index, int dpi) {
    using Fn = int(WINAPI*)(int, UINT);
    static const Fn forDpi = User32Function<Fn>("GetSystemMetricsForDpi");
    return forDpi ? forDpi(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

// Outer size of a window of this style whose client area is width x height.
SIZE OuterSize(int width, int height, DWORD style, DWORD exStyle, int dpi) {
    using Fn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const Fn forDpi = User32Function<Fn>("AdjustWindowRectExForDpi");
    RECT r{0, 0, width, height};
    if (!forDpi || !forDpi(&r, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return {r.right - r.left, r.bottom - r.top};
}

// The system's message font at this DPI; nullptr when it cannot be had.
HFONT CreateMessageFont(int dpi) {
    using Fn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const Fn forDpi = User32Function<Fn>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (forDpi &&
        forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi)))
        return CreateFontIndirectW(&metrics.lfMessageFont);
    // Without the DPI's own metrics: the system DPI's, scaled.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return nullptr;
    metrics.lfMessageFont.lfHeight =
        ScaleRounded(metrics.lfMessageFont.lfHeight, dpi, Win32OwnWindow::DpiOf(nullptr));
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

// The work area of the monitor that window is on (the primary one when there
// is no window).
ScreenRect WorkAreaOf(HWND window) {
    HMONITOR monitor = window ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                              : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoW(monitor, &info))
        return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return {work.left, work.top, work.right, work.bottom};
}

// A context menu asked for from the keyboard carries no point.
bool FromKeyboard(LPARAM lp) { return static_cast<DWORD>(lp) == 0xFFFFFFFFu; }

Point PointOf(LPARAM lp) {
    return {static_cast<std::int16_t>(LOWORD(lp)), static_cast<std::int16_t>(HIWORD(lp))};
}

// The list's columns, titled from the handlers' unit; every column but the
// player's aligned right.
bool InsertColumns(HWND list) {
    for (std::size_t i = 0; i < kPlayersColumns; ++i) {
        std::u16string title(PlayersColumnTitle(i));
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = PlayersColumnRightAligned(i) ? LVCFMT_RIGHT : LVCFMT_LEFT;
        column.cx = kPlayersColumnWidths96[i];
        column.pszText = const_cast<wchar_t*>(Wide(title));
        column.iSubItem = static_cast<int>(i);
        if (SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column)) < 0)
            return false;
    }
    return true;
}

// Every column as wide as it is at this DPI in the list's font.
void SizeColumns(HWND list, int dpi) {
    for (std::size_t i = 0; i < kPlayersColumns; ++i) {
        const std::u16string title(PlayersColumnTitle(i));
        const int titleWidth = static_cast<int>(
            SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(Wide(title))));
        SendMessageW(list, LVM_SETCOLUMNWIDTH, i,
                     MAKELPARAM(PlayersColumnWidth(i, dpi, titleWidth), 0));
    }
}

// The header's items' sort marks: up or down on one column, none on the
// others.
void MarkSortedColumn(HWND list, std::optional<std::size_t> sorted, bool descending) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    if (!header) return;
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        if (!SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item))) continue;
        int format = item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN);
        if (sorted && *sorted == static_cast<std::size_t>(i))
            format |= descending ? HDF_SORTDOWN : HDF_SORTUP;
        if (format == item.fmt) continue;
        item.fmt = format;
        SendMessageW(header, HDM_SETITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
}

void SetRowsState(HWND list, int row, UINT state, UINT mask) {
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

int NextRow(HWND list, int after, UINT flags) {
    return static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(after), MAKELPARAM(flags, 0)));
}

// The height of a row and of the header in pixels, as the list lays them
// out in its font now.
SIZE RowAndHeaderHeight(HWND list, std::size_t rows) {
    // A row's rectangle needs a row.
    if (rows == 0) SendMessageW(list, LVM_SETITEMCOUNT, 1, LVSICF_NOINVALIDATEALL);
    RECT row{};
    row.left = LVIR_BOUNDS;
    const bool measured =
        SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)) != 0;
    if (rows == 0) SendMessageW(list, LVM_SETITEMCOUNT, 0, LVSICF_NOINVALIDATEALL);
    RECT header{};
    if (HWND h = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)))
        GetWindowRect(h, &header);
    return {measured ? row.bottom - row.top : 0, header.bottom - header.top};
}

}  // namespace

Win32PlayersWindow::~Win32PlayersWindow() { Destroy(); }

void Win32PlayersWindow::Destroy() {
    form_ = nullptr;
    host_ = nullptr;
    if (hwnd_) DestroyWindow(hwnd_);
    if (font_) DeleteObject(font_);
    font_ = nullptr;
}

bool Win32PlayersWindow::Create() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    static const bool registered = [instance] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(KIBBO_IDI_MAIN));
        wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(KIBBO_IDI_MAIN),
                                                   IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc) != 0;
    }();
    if (!registered) return false;
    const std::u16string title(kPlayersTitle);
    // No owner: the main window stays on top of everything, this one is a
    // window like any other. Made hidden, placed at its first show.
    return CreateWindowExW(kExStyle, kClassName, Wide(title), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance,
                           this) != nullptr;
}

LRESULT CALLBACK Win32PlayersWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<Win32PlayersWindow*>(
            reinterpret_cast<const CREATESTRUCTW*>(lp)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32PlayersWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->HandleMessage(msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT Win32PlayersWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            return OnCreate();
        case WM_SIZE:
            return OnSize(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
        case WM_MOUSEACTIVATE:
            return OnMouseActivate(wp, lp);
        case WM_SETFOCUS:
            return OnSetFocus();
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(lp), lp);
        case WM_CONTEXTMENU:
            return OnContextMenu(reinterpret_cast<HWND>(wp), wp, lp);
        case WM_DPICHANGED:
            return OnDpiChanged(HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
        case WM_CLOSE:
            return OnClose();
        case WM_NCDESTROY:
            return OnNcDestroy(wp, lp);
        default:
            return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

LRESULT Win32PlayersWindow::OnCreate() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    list_ = CreateWindowExW(kListExStyle, WC_LISTVIEWW, L"", kListStyle, 0, 0, 0, 0, hwnd_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdList)),
                            GetModuleHandleW(nullptr), nullptr);
    if (!list_) return -1;
    const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
    if (!InsertColumns(list_)) return -1;
    LayOut(Win32OwnWindow::DpiOf(hwnd_));
    SendMessageW(list_, LVM_SETITEMCOUNT, rows_, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    ApplySortMark();
    return 0;
}

// The list fills the client area, down to none of it; a minimized window
// leaves the list as it was.
LRESULT Win32PlayersWindow::OnSize(UINT kind, int width, int height) {
    if (kind != SIZE_MINIMIZED && list_)
        SetWindowPos(list_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

// Shown without the keyboard, the window may still be offered the focus at
// once by a window manager that focuses every new window (openbox does: under
// Wine the new window's user time is the program's last input). Wine asks
// the window with WM_MOUSEACTIVATE first, as for a click outside its client
// area; that soon after such a show, only a click in the list activates it.
LRESULT Win32PlayersWindow::OnMouseActivate(WPARAM wp, LPARAM lp) {
    const std::optional<QuietShow> shown = quietShow_;
    quietShow_.reset();
    if (shown && GetTickCount64() < shown->until && LOWORD(lp) != HTCLIENT) return MA_NOACTIVATE;
    return DefWindowProcW(hwnd_, WM_MOUSEACTIVATE, wp, lp);
}

// Activated, the window gives the keyboard to its list.
LRESULT Win32PlayersWindow::OnSetFocus() {
    if (list_) SetFocus(list_);
    return 0;
}

LRESULT Win32PlayersWindow::OnNotify(const NMHDR& header, LPARAM lp) {
    if (header.hwndFrom != list_ || !list_) return DefWindowProcW(hwnd_, WM_NOTIFY, 0, lp);
    switch (header.code) {
        case LVN_GETDISPINFOW:
            return OnGetDispInfo(*reinterpret_cast<NMLVDISPINFOW*>(lp));
        case LVN_COLUMNCLICK:
            return OnColumnClick(*reinterpret_cast<const NMLISTVIEW*>(lp));
        case LVN_ODFINDITEMW:
            return OnFindItem(*reinterpret_cast<const NMLVFINDITEMW*>(lp));
        case LVN_KEYDOWN:
            return OnKeyDown(*reinterpret_cast<const NMLVKEYDOWN*>(lp));
        default:
            return DefWindowProcW(hwnd_, WM_NOTIFY, static_cast<WPARAM>(header.idFrom), lp);
    }
}

// The list draws a cell: its text, cut to the list's buffer.
LRESULT Win32PlayersWindow::OnGetDispInfo(NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return 0;
    item.pszText[0] = L'\0';
    if (item.iItem < 0 || item.iSubItem < 0) return 0;
    Run([&](frmPlayers& form) {
        CopyCut(form.lvwPlayers_CellText(static_cast<std::size_t>(item.iItem),
                                         static_cast<std::size_t>(item.iSubItem)),
                reinterpret_cast<char16_t*>(item.pszText),
                static_cast<std::size_t>(item.cchTextMax));
    });
    return 0;
}

LRESULT Win32PlayersWindow::OnColumnClick(const NMLISTVIEW& column) {
    if (column.iSubItem < 0) return 0;
    Run([&](frmPlayers& form) {
        form.lvwPlayers_ColumnClick(static_cast<std::size_t>(column.iSubItem));
    });
    return 0;
}

// Type-to-find: the list asks for the row whose player's name begins with
// what was typed; -1 when there is none. Only text is looked for.
LRESULT Win32PlayersWindow::OnFindItem(const NMLVFINDITEMW& find) {
    const LVFINDINFOW& what = find.lvfi;
    if (!(what.flags & (LVFI_STRING | LVFI_PARTIAL)) || !what.psz) return -1;
    const std::u16string_view prefix(reinterpret_cast<const char16_t*>(what.psz));
    const std::size_t start = find.iStart > 0 ? static_cast<std::size_t>(find.iStart) : 0;
    std::optional<std::size_t> row;
    Run([&](frmPlayers& form) {
        row = form.lvwPlayers_FindItem(prefix, start, (what.flags & LVFI_WRAP) != 0);
    });
    return row ? static_cast<LRESULT>(*row) : -1;
}

LRESULT Win32PlayersWindow::OnKeyDown(const NMLVKEYDOWN& key) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    Run([&](frmPlayers& form) { form.lvwPlayers_KeyDown(key.wVKey, ctrl); });
    return 0;
}

// The list's menu: a right-click on its rows or its header, or Shift+F10 /
// the menu key in it; the title bar keeps the system menu.
LRESULT Win32PlayersWindow::OnContextMenu(HWND from, WPARAM wp, LPARAM lp) {
    if (from == hwnd_ && SendMessageW(hwnd_, WM_NCHITTEST, 0, lp) != HTCLIENT)
        return DefWindowProcW(hwnd_, WM_CONTEXTMENU, wp, lp);
    const std::optional<Point> at =
        FromKeyboard(lp) ? std::nullopt : std::optional<Point>(PointOf(lp));
    if (host_)
        host_->RunMenuHandler([this, at] {
            if (form_) form_->lvwPlayers_ContextMenu(at);
        });
    return 0;
}

LRESULT Win32PlayersWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    LayOut(dpi);
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

// The close box, Alt+F4 (and Esc, through the list's keys): the handlers
// hide the window.
LRESULT Win32PlayersWindow::OnClose() {
    if (form_)
        Run([](frmPlayers& form) { form.Form_QueryUnload(); });
    else
        Hide();
    return 0;
}

LRESULT Win32PlayersWindow::OnNcDestroy(WPARAM wp, LPARAM lp) {
    HWND hwnd = hwnd_;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    list_ = nullptr;
    placed_ = false;
    return DefWindowProcW(hwnd, WM_NCDESTROY, wp, lp);
}

void Win32PlayersWindow::Run(const std::function<void(frmPlayers&)>& handler) {
    if (!form_ || !host_) return;
    frmPlayers& form = *form_;
    host_->RunHandler([&] { handler(form); });
}

void Win32PlayersWindow::LayOut(int dpi) {
    HFONT font = CreateMessageFont(dpi);
    SendMessageW(list_, WM_SETFONT,
                 reinterpret_cast<WPARAM>(font ? font : GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    if (font_) DeleteObject(font_);  // the list uses the new one now
    font_ = font;
    SizeColumns(list_, dpi);
}

// At its first show: as wide as its columns and as tall as a page of rows,
// in the middle of the work area of the main window's monitor.
void Win32PlayersWindow::Place() {
    const ScreenRect work = WorkAreaOf(main_);
    // On that monitor first, so that the DPI is that monitor's.
    SetWindowPos(hwnd_, nullptr, work.left, work.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int dpi = Win32OwnWindow::DpiOf(hwnd_);
    LayOut(dpi);
    // Room for the header to be laid out before it is measured.
    SetWindowPos(list_, nullptr, 0, 0, work.Width(), work.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    const SIZE heights = RowAndHeaderHeight(list_, rows_);
    int columns = 0;
    for (std::size_t i = 0; i < kPlayersColumns; ++i)
        columns += static_cast<int>(SendMessageW(list_, LVM_GETCOLUMNWIDTH, i, 0));
    const SIZE list = OuterSize(columns + SystemMetric(SM_CXVSCROLL, dpi),
                                heights.cy + kPlayersRowsShown * heights.cx, 0, kListExStyle, dpi);
    const SIZE outer = OuterSize(list.cx, list.cy, kStyle, kExStyle, dpi);
    const ScreenRect at = PlaceOnWorkArea(work, outer.cx, outer.cy);
    SetWindowPos(hwnd_, nullptr, at.left, at.top, at.Width(), at.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32PlayersWindow::ApplySortMark() {
    if (list_) MarkSortedColumn(list_, sortColumn_, sortDescending_);
}

POINT Win32PlayersWindow::KeyboardMenuPoint() const {
    RECT client{};
    GetClientRect(list_, &client);
    RECT header{};
    if (HWND h = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0)))
        GetWindowRect(h, &header);
    POINT pt{0, header.bottom - header.top};
    const int focus = NextRow(list_, -1, LVNI_FOCUSED);
    RECT row{};
    row.left = LVIR_BOUNDS;
    if (focus >= 0 && SendMessageW(list_, LVM_GETITEMRECT, static_cast<WPARAM>(focus),
                                   reinterpret_cast<LPARAM>(&row))) {
        // Below the row's start, where it is in view.
        if (row.bottom > pt.y && row.bottom <= client.bottom)
            pt = {row.left > 0 ? row.left : 0, row.bottom};
    }
    ClientToScreen(list_, &pt);
    return pt;
}

void Win32PlayersWindow::Show(bool activate) {
    if (!hwnd_ && !Create()) return;
    if (!placed_) {
        Place();
        placed_ = true;
    }
    if (!activate) {
        if (IsWindowVisible(hwnd_)) return;  // it stays where it is
        // Shown behind the window in front, which keeps the keyboard.
        quietShow_ = QuietShow{GetTickCount64() + kQuietShowMs};
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        return;
    }
    quietShow_.reset();
    ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(hwnd_);
    SetFocus(list_);
}

void Win32PlayersWindow::Hide() {
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

bool Win32PlayersWindow::IsShown() { return hwnd_ && IsWindowVisible(hwnd_); }

void Win32PlayersWindow::SetRowCount(std::size_t rows) {
    rows_ = rows;
    if (list_)
        SendMessageW(list_, LVM_SETITEMCOUNT, rows, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

void Win32PlayersWindow::RedrawRows(std::size_t first, std::size_t last) {
    if (!list_ || rows_ == 0 || first >= rows_) return;
    if (last >= rows_) last = rows_ - 1;
    if (first > last) return;
    SendMessageW(list_, LVM_REDRAWITEMS, first, static_cast<LPARAM>(last));
}

std::size_t Win32PlayersWindow::TopRow() {
    if (!list_) return 0;
    const LRESULT top = SendMessageW(list_, LVM_GETTOPINDEX, 0, 0);
    return top > 0 ? static_cast<std::size_t>(top) : 0;
}

std::size_t Win32PlayersWindow::RowsPerPage() {
    if (!list_) return 0;
    const LRESULT page = SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0);
    return page > 0 ? static_cast<std::size_t>(page) : 0;
}

std::vector<std::size_t> Win32PlayersWindow::SelectedRows() {
    std::vector<std::size_t> rows;
    if (!list_) return rows;
    for (int row = NextRow(list_, -1, LVNI_SELECTED); row >= 0;
         row = NextRow(list_, row, LVNI_SELECTED))
        rows.push_back(static_cast<std::size_t>(row));
    return rows;
}

void Win32PlayersWindow::SetSelectedRows(const std::vector<std::size_t>& rows,
                                         std::optional<std::size_t> focus) {
    if (!list_) return;
    SetRowsState(list_, -1, 0, LVIS_SELECTED);
    for (std::size_t row : rows)
        if (row < rows_) SetRowsState(list_, static_cast<int>(row), LVIS_SELECTED, LVIS_SELECTED);
    if (focus && *focus < rows_) {
        SetRowsState(list_, static_cast<int>(*focus), LVIS_FOCUSED, LVIS_FOCUSED);
        // Shift with a click or an arrow key selects from here.
        SendMessageW(list_, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(*focus));
    } else if (const int focused = NextRow(list_, -1, LVNI_FOCUSED); focused >= 0) {
        SetRowsState(list_, focused, 0, LVIS_FOCUSED);
    }
}

void Win32PlayersWindow::SelectAll() {
    if (list_) SetRowsState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
}

std::optional<std::size_t> Win32PlayersWindow::FocusedRow() {
    if (!list_) return std::nullopt;
    const int row = NextRow(list_, -1, LVNI_FOCUSED);
    return row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt;
}

void Win32PlayersWindow::SetSortMark(std::optional<std::size_t> column, bool descending) {
    sortColumn_ = column;
    sortDescending_ = descending;
    ApplySortMark();
}

bool Win32PlayersWindow::CopyText(const std::u16string& text) {
    return PutTextOnClipboard(hwnd_, text);
}

std::optional<std::size_t> Win32PlayersWindow::ShowMenu(const std::vector<MenuItem>& items,
                                                        std::optional<Point> at) {
    if (!hwnd_) return std::nullopt;
    const POINT pt = at ? POINT{at->x, at->y} : KeyboardMenuPoint();
    return TrackOwnMenu(hwnd_, items, pt, loops_);
}

}  // namespace kibbo::win32
