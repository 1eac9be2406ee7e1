#include "platform/win32/MainWindow.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>
#include <string>

#include "app/NotFilledNotice.h"
#include "platform/win32/ModalLoop.h"
#include "platform/win32/Resources.h"
#include "text/Error.h"
#include "text/Utf.h"

namespace kibbo::win32 {

namespace {

constexpr wchar_t kClassName[] = L"Kibbo.frmKibbo";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;
constexpr int kErrInternal = 51;
// Posted once a tick has returned during which the menu was asked for.
constexpr UINT kMsgOpenAwaitedMenu = WM_APP + 1;
constexpr COLORREF kNoticeColor = RGB(200, 0, 0);

// The notice's place among the controls.
constexpr std::size_t NoticeIndex() {
    for (std::size_t i = 0; i < kControls.size(); ++i)
        if (kControls[i].id == kIdLblNotFilled) return i;
    return kControls.size();
}
constexpr std::size_t kNoticeIndex = NoticeIndex();
static_assert(kNoticeIndex < kControls.size());

using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// Looked up at run time because older Windows versions do not export this function, and a direct
// import would keep the program from starting there. Null means the caller must do without it.
AdjustForDpiFn LoadAdjustForDpi() {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return nullptr;
    return reinterpret_cast<AdjustForDpiFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "AdjustWindowRectExForDpi")));
}

// Outer size of a window of our style whose client area is width x height.
SIZE OuterSize(int width, int height, int dpi) {
    // The lookup runs once, on the first call; later calls reuse its result, null included.
    static const AdjustForDpiFn adjustForDpi = LoadAdjustForDpi();
    RECT r{0, 0, width, height};
    if (!adjustForDpi || !adjustForDpi(&r, kStyle, FALSE, kExStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&r, kStyle, FALSE, kExStyle);
    // The adjusted rectangle starts left of and above zero, because the frame lies outside the
    // client area, so the size is the difference of the edges.
    return {r.right - r.left, r.bottom - r.top};
}

// Returns an empty string for an empty control and on failure. The buffer has one character more
// than the length for the closing NUL, which the copied count leaves out.
std::u16string TextOf(HWND control) {
    const int length = GetWindowTextLengthW(control);
    if (length <= 0) return {};
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(control, buffer.data(), length + 1);
    return FromWide(buffer.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance)
    : instance_(instance),
      form_(platform_.AsDesktop(), players_, txtPair_, txtSuited_, txtUnSuited_),
      lastPairText_(kControls[0].text) {
    // A text set by code reaches the change check even if the EDIT did not notify.
    txtPair_.OnSetText([this] { OnPairMaybeChanged(txtPair_.Handle()); });
    platform_.PlayersWin().Bind(form_.PlayersForm(), *this);
}

MainWindow::~MainWindow() {
    // Before its handlers go with form_.
    platform_.PlayersWin().Destroy();
    if (hwnd_) DestroyWindow(hwnd_);
    for (HFONT font : fonts_)
        if (font) DeleteObject(font);
}

// Returns 1 when the class or the window cannot be created, the platform's exit code when the form
// ended during loading, and otherwise the code carried by the quit message.
int MainWindow::Run(int showCommand) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance_;
    wc.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(KIBBO_IDI_MAIN));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(KIBBO_IDI_MAIN),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The system takes a colour index plus one in place of a brush, so that index 0 differs from
    // no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    if (!RegisterClassExW(&wc)) return 1;

    // A string_view promises no closing NUL, which the system call needs, so the title is copied
    // into a string first.
    const std::u16string title(kWindowTitle);
    // Created hidden; Form_Load places it before it is first shown.
    if (!CreateWindowExW(kExStyle, kClassName, Wide(title), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance_, this))
        return 1;

    Guarded([&] { form_.Form_Load(); });
    if (form_.IsUnloaded() || !hwnd_) {
        if (hwnd_) DestroyWindow(hwnd_);
        // Never shown: the ranking could not be read or the options were not
        // understood (the code EndProgram set).
        return platform_.ExitCode();
    }

    // Started only after Form_Load has succeeded, so that no tick of this timer reaches a form
    // that is still loading.
    SetTimer(hwnd_, kTimerId, kTimerIntervalMs, nullptr);
    // A launcher may ask for a hidden start, which would leave the program running with no window
    // to close.
    ShowWindow(hwnd_, showCommand == SW_HIDE ? SW_SHOWNORMAL : showCommand);
    UpdateWindow(hwnd_);

    MSG msg{};
    // The result is 0 for the quit message and -1 for an error; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (hwnd_ && IsDialogMessageW(hwnd_, &msg)) continue;  // tab key between controls
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) Bind(hwnd, *reinterpret_cast<const CREATESTRUCTW*>(lp));
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->HandleMessage(msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

// The window's first message: from here on its messages reach this object.
void MainWindow::Bind(HWND hwnd, const CREATESTRUCTW& create) {
    auto* self = static_cast<MainWindow*>(create.lpCreateParams);
    self->hwnd_ = hwnd;
    self->platform_.Attach(hwnd);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            return OnCreate();
        case WM_COMMAND:
            return OnCommand(LOWORD(wp), reinterpret_cast<HWND>(lp), HIWORD(wp));
        case WM_CONTEXTMENU:
            return OnContextMenu(reinterpret_cast<HWND>(wp), wp, lp);
        case WM_CTLCOLORSTATIC:
            return OnCtlColorStatic(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp), wp, lp);
        case WM_TIMER:
            return OnTimer(wp);
        case kMsgOpenAwaitedMenu:
            return OnOpenAwaitedMenu();
        case WM_ACTIVATE:
            return OnActivate(LOWORD(wp), HIWORD(wp) != 0, wp, lp);
        case WM_SETFOCUS:
            return OnSetFocus();
        case WM_DPICHANGED:
            return OnDpiChanged(HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
        case WM_CLOSE:
            return OnClose();
        case WM_DESTROY:
            return OnDestroy();
        case WM_NCDESTROY:
            return OnNcDestroy(wp, lp);
        default:
            return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

LRESULT MainWindow::OnCreate() {
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        const ControlSpec& control = kControls[i];
        const wchar_t* cls = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD exStyle = 0;
        switch (control.kind) {
            case ControlKind::Label:
                style |= SS_LEFT | SS_NOPREFIX;
                break;
            case ControlKind::TextBox:
                cls = L"EDIT";
                style |= WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL;
                exStyle = WS_EX_CLIENTEDGE;
                break;
            case ControlKind::Button:
                cls = L"BUTTON";
                // Neighbouring buttons overlap a little: each paints only its own part.
                style |= WS_TABSTOP | BS_PUSHBUTTON | WS_CLIPSIBLINGS;
                break;
            case ControlKind::Notice:
                // Hidden until it has a text; it tells of its clicks, and one
                // line of text stands in the middle of its height.
                style = WS_CHILD | SS_LEFT | SS_NOPREFIX | SS_NOTIFY | SS_CENTERIMAGE;
                break;
        }
        const std::u16string text(control.text);
        controls_[i] = CreateWindowExW(exStyle, cls, Wide(text), style, 0, 0, 0, 0, hwnd_,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)),
                                       instance_, nullptr);
        if (!controls_[i]) return -1;  // the window is not made
        if (control.kind == ControlKind::TextBox)
            SetWindowSubclass(controls_[i], TextBoxProc, 0, 0);
        if (control.id == kIdTxtPair) txtPair_.Attach(controls_[i]);
        if (control.id == kIdTxtSuited) txtSuited_.Attach(controls_[i]);
        if (control.id == kIdTxtUnSuited) txtUnSuited_.Attach(controls_[i]);
    }
    LayOut(Win32Platform::DpiOf(hwnd_));
    return 0;
}

LRESULT MainWindow::OnCommand(int id, HWND control, UINT code) {
    if (id == kIdLblNotFilled) {
        if (code == STN_CLICKED) Guarded([&] { form_.lblNotFilled_Click(); });
        return 0;
    }
    if (const int index = RankButtonIndex(id); index >= 0) {
        if (code == BN_CLICKED)
            Guarded([&] { form_.Command2_Click(static_cast<std::int16_t>(index)); });
        return 0;
    }
    if (id != kIdTxtPair) return 0;
    if (code == EN_CHANGE) OnPairMaybeChanged(control);
    if (code == EN_SETFOCUS && !restoringFocus_) Guarded([&] { form_.txtPair_GotFocus(); });
    return 0;
}

namespace {

// A context menu asked for from the keyboard carries no point.
bool FromKeyboard(LPARAM lp) { return static_cast<DWORD>(lp) == 0xFFFFFFFFu; }

}  // namespace

LRESULT CALLBACK MainWindow::TextBoxProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                         DWORD_PTR) {
    if (msg == WM_CONTEXTMENU && FromKeyboard(lp))
        return SendMessageW(GetParent(edit), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), lp);
    // A subclass must be removed before its window is gone; the message still goes on to the EDIT.
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(edit, TextBoxProc, 0);
    return DefSubclassProc(edit, msg, wp, lp);
}

// The ranking menu: a right-click anywhere on the window but in a text box or
// on the title bar (which keeps the system menu), or Shift+F10 / the menu key.
LRESULT MainWindow::OnContextMenu(HWND from, WPARAM wp, LPARAM lp) {
    if (FromKeyboard(lp)) {
        OpenMenu([this] { form_.Form_ContextMenu(std::nullopt); });
        return 0;
    }
    const bool textBox =
        from == txtPair_.Handle() || from == txtSuited_.Handle() || from == txtUnSuited_.Handle();
    if (textBox) return 0;
    if (from == hwnd_ && SendMessageW(hwnd_, WM_NCHITTEST, 0, lp) != HTCLIENT)
        return DefWindowProcW(hwnd_, WM_CONTEXTMENU, wp, lp);
    const Point pt{static_cast<std::int16_t>(LOWORD(lp)), static_cast<std::int16_t>(HIWORD(lp))};
    OpenMenu([this, pt] { form_.Form_ContextMenu(pt); });
    return 0;
}

// Asked for while a tick waits on another program, the menu would run its
// loop inside that wait, and hold the tick, and all counting, until it
// closed. So it opens once the tick has returned; until then the keys and
// clicks stay queued for it, and no notes window is brought to the front
// (ModalLoop).
void MainWindow::OpenMenu(std::function<void()> open) {
    if (inTick_) {
        if (!awaitedMenu_) awaitedMenu_ = std::move(open);
        modalLoops_.Awaited(true);
        return;
    }
    Guarded(open);
}

LRESULT MainWindow::OnOpenAwaitedMenu() {
    if (!awaitedMenu_) return 0;
    std::function<void()> open = std::move(awaitedMenu_);
    awaitedMenu_ = nullptr;
    // The menu's own loop takes over from here: nothing pumps in between.
    modalLoops_.Awaited(false);
    OpenMenu(std::move(open));
    return 0;
}

void MainWindow::RunHandler(const std::function<void()>& handler) { Guarded(handler); }

void MainWindow::RunMenuHandler(std::function<void()> handler) { OpenMenu(std::move(handler)); }

// A single-line EDIT notifies a change even when its text is set to the text
// it already holds; only a real change reaches txtPair_Change. The last text is
// taken before the handler runs, so the handler's own nested settings compare
// against it.
void MainWindow::OnPairMaybeChanged(HWND edit) {
    // One change may be reported twice, by EN_CHANGE and by the OnSetText callback; the second
    // report finds the text already stored and stops.
    if (!edit) return;
    std::u16string text = TextOf(edit);
    if (text == lastPairText_) return;
    lastPairText_ = std::move(text);
    Guarded([&] { form_.txtPair_Change(); });
}

LRESULT MainWindow::OnTimer(UINT_PTR id) {
    if (id != kTimerId || inTick_ || failed_) return 0;
    inTick_ = true;
    Guarded([&] { form_.Timer1_Timer(); });
    inTick_ = false;
    // Posted, it comes before the keys queued for the menu meanwhile.
    if (awaitedMenu_ && hwnd_) PostMessageW(hwnd_, kMsgOpenAwaitedMenu, 0, 0);
    return 0;
}

LRESULT MainWindow::OnActivate(UINT state, bool minimized, WPARAM wp, LPARAM lp) {
    if (state == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
        return 0;
    }
    if (minimized) return DefWindowProcW(hwnd_, WM_ACTIVATE, wp, lp);
    if (!activated_) {
        activated_ = true;
        Guarded([&] { form_.Form_Activate(); });
        // The handler may have closed the window, and then there is nothing left to give the focus
        // to.
        if (!hwnd_) return 0;
    }
    // Give the focus back to the control that had it, as a dialog does;
    // coming back from another program raises no got-focus handler.
    HWND focus = GetFocus();
    if (!focus || !IsChild(hwnd_, focus)) {
        HWND to = lastFocus_ && IsChild(hwnd_, lastFocus_) ? lastFocus_ : controls_[0];
        // The EDIT sends EN_SETFOCUS while SetFocus is still running, so the flag has to be set
        // around exactly this call for OnCommand to see it.
        restoringFocus_ = true;
        ::SetFocus(to);
        restoringFocus_ = false;
    }
    return 0;
}

// The notice in red on the window's own background; the labels as the
// system draws them.
LRESULT MainWindow::OnCtlColorStatic(HDC dc, HWND control, WPARAM wp, LPARAM lp) {
    if (control != controls_[kNoticeIndex]) return DefWindowProcW(hwnd_, WM_CTLCOLORSTATIC, wp, lp);
    SetTextColor(dc, kNoticeColor);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT MainWindow::OnSetFocus() {
    Guarded([&] { form_.Form_GotFocus(); });
    return 0;
}

LRESULT MainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    LayOut(dpi);
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

// The player closes the window: a summary that the helper types meanwhile
// stops before its next character, even before the window is gone.
LRESULT MainWindow::OnClose() {
    stop_.Raise();
    DestroyWindow(hwnd_);
    return 0;
}

// The window goes, closed by the player or by the program's end: a tick that
// runs meanwhile stops, and the message loop ends.
LRESULT MainWindow::OnDestroy() {
    KillTimer(hwnd_, kTimerId);
    form_.Form_Unload();
    platform_.PlayersWin().Destroy();  // it goes with the program's window
    PostQuitMessage(platform_.ExitCode());
    return 0;
}

// The window's last message: nothing of it is left to reach.
LRESULT MainWindow::OnNcDestroy(WPARAM wp, LPARAM lp) {
    HWND hwnd = hwnd_;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    platform_.Attach(nullptr);
    txtPair_.Attach(nullptr);
    txtSuited_.Attach(nullptr);
    txtUnSuited_.Attach(nullptr);
    return DefWindowProcW(hwnd, WM_NCDESTROY, wp, lp);
}

HFONT MainWindow::CreateFontFor(FontKind kind, int dpi, int heightPixels) {
    const FontSpec font = FontFor(kind);
    const std::u16string face(font.face);
    const int height = heightPixels != 0 ? heightPixels : FontHeightPixels(font.centiPoints, dpi);
    return CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, Wide(face));
}

// The system may give the face another font of other widths (under Wine,
// Liberation Sans: at 144 DPI "Not filled: 12" took 94 pixels in the
// label's size, the notice 88).
HFONT MainWindow::CreateNoticeFont(HDC dc, int dpi) {
    const ControlSpec& notice = kControls[kNoticeIndex];
    const int width =
        TwipsRectToPixels(notice.left, notice.top, notice.width, notice.height, dpi).width;
    // Two digits: more notes windows than that are not open at once.
    const std::u16string widest = NotFilledNotice(88);
    const int largest = FontHeightPixels(FontFor(FontKind::Notice).centiPoints, dpi);
    for (int height = largest; height < -6; ++height) {  // one pixel smaller each time
        HFONT font = CreateFontFor(FontKind::Notice, dpi, height);
        if (!font) return nullptr;
        SIZE extent{};
        HGDIOBJ before = dc ? SelectObject(dc, font) : nullptr;
        const bool measured =
            dc && GetTextExtentPoint32W(dc, Wide(widest), static_cast<int>(widest.size()), &extent);
        if (dc) SelectObject(dc, before);
        if (!measured || extent.cx <= width) return font;
        DeleteObject(font);
    }
    return CreateFontFor(FontKind::Notice, dpi, -6);
}

void MainWindow::LayOut(int dpi) {
    HDC dc = GetDC(hwnd_);
    // The controls still use the old fonts: keep them alive until switched.
    std::array<HFONT, 4> old{};
    for (std::size_t kind = 0; kind < fonts_.size(); ++kind) {
        const auto fontKind = static_cast<FontKind>(kind);
        HFONT font =
            fontKind == FontKind::Notice ? CreateNoticeFont(dc, dpi) : CreateFontFor(fontKind, dpi);
        if (font) {
            old[kind] = fonts_[kind];
            fonts_[kind] = font;
        }
    }

    for (std::size_t i = 0; i < kControls.size(); ++i) {
        const ControlSpec& control = kControls[i];
        HFONT font = fonts_[static_cast<std::size_t>(control.font)];
        PixelRect r =
            TwipsRectToPixels(control.left, control.top, control.width, control.height, dpi);
        if (control.kind == ControlKind::Label && dc && font) {
            // A label is as large as its caption in its font.
            HGDIOBJ before = SelectObject(dc, font);
            SIZE extent{};
            TEXTMETRICW metrics{};
            if (GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(control.text.data()),
                                      static_cast<int>(control.text.size()), &extent) &&
                GetTextMetricsW(dc, &metrics)) {
                r.width = extent.cx;
                r.height = metrics.tmHeight;
            }
            SelectObject(dc, before);
        }
        SetWindowPos(controls_[i], nullptr, r.left, r.top, r.width, r.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    if (dc) ReleaseDC(hwnd_, dc);
    for (HFONT font : old)
        if (font) DeleteObject(font);

    const SIZE outer = OuterSize(TwipsToPixels(kClientWidthTwips, dpi),
                                 TwipsToPixels(kClientHeightTwips, dpi), dpi);
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// bad_alloc derives from std::exception, so its handler must come first to be reached. Fail does
// not return, so code after a Guarded call runs only when no error was caught.
template <typename F>
void MainWindow::Guarded(F&& handler) {
    try {
        handler();
    } catch (const Error& e) {
        Fail(e.Number(), e.Description());
    } catch (const std::bad_alloc&) {
        Fail(7, u"Out of memory");
    } catch (const std::exception& e) {
        Fail(kErrInternal, Utf8ToU16(e.what()));
    }
}

void MainWindow::Fail(int number, const std::u16string& description) {
    const std::u16string text =
        u"Run-time error '" + Utf8ToU16(std::to_string(number)) + u"':\n\n" + description;
    const std::u16string title(kAppTitle);
    // No tick runs inside the box: it would bring notes windows to the front.
    failed_ = true;
    if (hwnd_) KillTimer(hwnd_, kTimerId);
    {
        ModalLoop modal(modalLoops_);
        MessageBoxW(hwnd_, Wide(text), Wide(title), MB_OK | MB_ICONERROR);
    }
    ExitProcess(1);
}

}  // namespace kibbo::win32
