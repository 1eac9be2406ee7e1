// The players window on the Win32 API: a normal top-level window (not owned
// by the main window, which stays on top of everything) that holds one
// virtual ListView in report view. Its messages go to the handlers of
// frmPlayers, each in one line; the pieces of Win32 glue (the list's
// answers, the header's sort mark, the clipboard) are small functions of
// their own.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/PlayersWindow.h"
#include "platform/win32/ModalLoop.h"
#include "platform/win32/WindowsApi.h"

namespace kibbo {
class frmPlayers;
}

namespace kibbo::win32 {

// What the players window asks of the main window, whose thread and
// message loop it shares.
class PlayersWindowHost {
public:
    virtual ~PlayersWindowHost() = default;
    // Runs one of the window's handlers as the main window runs its own: an
    // error that escapes it ends the program with the error's message.
    virtual void RunHandler(const std::function<void()>& handler) = 0;
    // Runs a handler that opens a pop-up menu: at once, or, while a tick
    // waits on another program, once that tick has returned (the menu's loop
    // would hold the tick until it closed).
    virtual void RunMenuHandler(std::function<void()> handler) = 0;
};

class Win32PlayersWindow : public PlayersWindow {
public:
    // Its menu is a modal loop of the thread that loops belong to.
    explicit Win32PlayersWindow(ModalLoops& loops) : loops_(loops) {}
    ~Win32PlayersWindow() override;
    Win32PlayersWindow(const Win32PlayersWindow&) = delete;
    Win32PlayersWindow& operator=(const Win32PlayersWindow&) = delete;

    // The main window: the window is placed first on its monitor.
    void AttachMain(HWND main) { main_ = main; }
    // The handlers the window's messages go to, and the host that runs them;
    // both outlive the window or call Destroy before they go.
    void Bind(frmPlayers& form, PlayersWindowHost& host) {
        form_ = &form;
        host_ = &host;
    }
    // The window goes, and no message reaches the handlers any more; at the
    // program's end, before the handlers go.
    void Destroy();
    HWND Handle() const { return hwnd_; }

    void Show(bool activate) override;
    void Hide() override;
    bool IsShown() override;
    void SetRowCount(std::size_t rows) override;
    void RedrawRows(std::size_t first, std::size_t last) override;
    std::size_t TopRow() override;
    std::size_t RowsPerPage() override;
    std::vector<std::size_t> SelectedRows() override;
    void SetSelectedRows(const std::vector<std::size_t>& rows,
                         std::optional<std::size_t> focus) override;
    void SelectAll() override;
    std::optional<std::size_t> FocusedRow() override;
    void SetSortMark(std::optional<std::size_t> column, bool descending) override;
    bool CopyText(const std::u16string& text) override;
    std::optional<std::size_t> ShowMenu(const std::vector<MenuItem>& items,
                                        std::optional<Point> at) override;

private:
    // Each message goes to its handler below in one line.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnCreate();  // -1: the list could not be made
    LRESULT OnSize(UINT kind, int width, int height);
    LRESULT OnMouseActivate(WPARAM wp, LPARAM lp);
    LRESULT OnSetFocus();
    LRESULT OnNotify(const NMHDR& header, LPARAM lp);
    LRESULT OnContextMenu(HWND from, WPARAM wp, LPARAM lp);
    LRESULT OnDpiChanged(int dpi, const RECT& suggested);
    LRESULT OnClose();
    LRESULT OnNcDestroy(WPARAM wp, LPARAM lp);

    // The list's notifications, each into its handler.
    LRESULT OnGetDispInfo(NMLVDISPINFOW& info);
    LRESULT OnColumnClick(const NMLISTVIEW& column);
    LRESULT OnFindItem(const NMLVFINDITEMW& find);
    LRESULT OnKeyDown(const NMLVKEYDOWN& key);

    bool Create();
    void Place();          // its size for a page of rows, in the middle of the work area
    void LayOut(int dpi);  // the list's font and columns at this DPI
    void ApplySortMark();
    // A handler of frmPlayers, run by the host; nothing before Bind.
    void Run(const std::function<void(frmPlayers&)>& handler);
    // The point the menu opens at from the keyboard: below the focus row's
    // start, or the list's top-left corner when the row is out of view.
    POINT KeyboardMenuPoint() const;

    ModalLoops& loops_;
    HWND main_ = nullptr;
    HWND hwnd_ = nullptr;
    HWND list_ = nullptr;
    HFONT font_ = nullptr;
    frmPlayers* form_ = nullptr;
    PlayersWindowHost* host_ = nullptr;
    bool placed_ = false;  // shown once: it keeps its place from then on
    // Shown without the keyboard: until when it takes no activation but by
    // a click in the list.
    struct QuietShow {
        ULONGLONG until = 0;
    };
    std::optional<QuietShow> quietShow_;
    // Kept for the list until it is made.
    std::size_t rows_ = 0;
    std::optional<std::size_t> sortColumn_;
    bool sortDescending_ = false;
};

}  // namespace kibbo::win32
