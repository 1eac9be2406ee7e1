// The main window "Preflop": creates the controls, translates window messages
// into the handlers of frmKibbo, and runs the message loop.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "app/frmKibbo.h"
#include "platform/win32/Layout.h"
#include "platform/win32/ModalLoop.h"
#include "platform/win32/PlayersWindow.h"
#include "platform/win32/RunAndPump.h"
#include "platform/win32/StopFlag.h"
#include "platform/win32/Win32Platform.h"

namespace kibbo::win32 {

// It runs the players window's handlers too, on its thread, under its guard.
class MainWindow : private PlayersWindowHost {
public:
    explicit MainWindow(HINSTANCE instance);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates the window, runs Form_Load, shows the window and pumps messages
    // until it is closed. Returns the process exit code.
    int Run(int showCommand);

private:
    // Each message goes to its handler below in one line.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static void Bind(HWND hwnd, const CREATESTRUCTW& create);
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

    LRESULT OnCreate();  // -1: the window could not be made
    LRESULT OnCommand(int id, HWND control, UINT code);
    LRESULT OnContextMenu(HWND from, WPARAM wp, LPARAM lp);
    LRESULT OnCtlColorStatic(HDC dc, HWND control, WPARAM wp, LPARAM lp);
    // The text boxes keep their own edit menu for the mouse; from the keyboard
    // (Shift+F10, the menu key) they pass the context menu on to the window.
    static LRESULT CALLBACK TextBoxProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                        DWORD_PTR data);
    // A menu (this window's or the players window's, by the handler that
    // opens it) opens at once, or once the tick that waits now has returned.
    void OpenMenu(std::function<void()> open);
    LRESULT OnOpenAwaitedMenu();
    LRESULT OnTimer(UINT_PTR id);
    LRESULT OnActivate(UINT state, bool minimized, WPARAM wp, LPARAM lp);
    LRESULT OnSetFocus();
    LRESULT OnDpiChanged(int dpi, const RECT& suggested);
    LRESULT OnClose();
    LRESULT OnDestroy();
    LRESULT OnNcDestroy(WPARAM wp, LPARAM lp);

    void OnPairMaybeChanged(HWND edit);
    static HFONT CreateFontFor(FontKind kind, int dpi, int heightPixels = 0);
    // The notice's font at this DPI: its widest text fits the notice's width.
    static HFONT CreateNoticeFont(HDC dc, int dpi);
    void LayOut(int dpi);  // controls, fonts and window size at this DPI

    // Runs a handler of frmKibbo; an error that escapes it ends the program
    // with the error's message, as an unexpected failure should.
    template <typename F>
    void Guarded(F&& handler);
    // The players window's handlers, as this window's own.
    void RunHandler(const std::function<void()>& handler) override;
    void RunMenuHandler(std::function<void()> handler) override;
    [[noreturn]] void Fail(int number, const std::u16string& description);

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    // The state of the window's thread that its helper thread reads, and the
    // helper thread itself, which ends (and is waited for) before them.
    ModalLoops modalLoops_;
    StopFlag stop_;
    HelperThread helper_{modalLoops_, stop_};
    Win32Platform platform_{modalLoops_, stop_, helper_};
    Win32TextBox txtPair_, txtSuited_, txtUnSuited_;
    Players players_;  // every table counts into it
    frmKibbo form_;

    std::array<HWND, kControls.size()> controls_{};
    std::array<HFONT, 4> fonts_{};  // by FontKind
    std::u16string lastPairText_;   // the text of txtPair at its last change
    HWND lastFocus_ = nullptr;      // our control that had the focus when we lost activation
    bool activated_ = false;        // Form_Activate has run
    bool restoringFocus_ = false;   // giving the focus back on activation
    bool inTick_ = false;           // Timer1_Timer is running
    bool failed_ = false;           // an error's message is shown; the program ends after it
    // The menu asked for while a tick waited, by the handler that opens it:
    // it opens when the tick returns.
    std::function<void()> awaitedMenu_;
};

}  // namespace kibbo::win32
