// The pieces of the desktop (platform/Desktop.h) on the Win32 API, one class
// each: the program's own window and its text boxes, its start-up reads, the
// calls that read, type into and write into other programs' windows, and
// the players window (PlayersWindow.h).
#pragma once

#include <functional>
#include <vector>

#include "platform/Desktop.h"
#include "platform/NotesTyping.h"
#include "platform/OtherWindows.h"
#include "platform/OwnWindow.h"
#include "platform/QuietWriting.h"
#include "platform/StartUp.h"
#include "platform/WindowsAtPoints.h"
#include "platform/win32/ModalLoop.h"
#include "platform/win32/PlayersWindow.h"
#include "platform/win32/RunAndPump.h"
#include "platform/win32/StopFlag.h"
#include "platform/win32/WindowsApi.h"

namespace kibbo::win32 {

// An EDIT control of the main window.
class Win32TextBox : public TextBox {
public:
    void Attach(HWND edit) { edit_ = edit; }
    HWND Handle() const { return edit_; }

    // Runs after every SetText that changed the text: the window compares it with the last one
    // seen and calls the change handler only on a real change. The EDIT's own
    // EN_CHANGE, sent inside SetWindowTextW, normally gets there first.
    void OnSetText(std::function<void()> check) { afterSet_ = std::move(check); }

    std::u16string Text() const override;
    void SetText(const std::u16string& text) override;
    void SelectAll() override;
    void SetFocus() override;

private:
    HWND edit_ = nullptr;
    std::function<void()> afterSet_;
};

// The program's own window (Win32Platform.cpp, PopupMenu.cpp).
class Win32OwnWindow : public OwnWindow {
public:
    // Its menus and message boxes are modal loops of the window's thread.
    explicit Win32OwnWindow(ModalLoops& loops) : loops_(loops) {}

    void Attach(HWND window) { window_ = window; }

    // The window's DPI (96 when it cannot be read).
    static int DpiOf(HWND window);

    WindowHandle Handle() override { return reinterpret_cast<WindowHandle>(window_); }
    void MakeTopmost() override;
    std::int32_t ScreenHeightTwips() override;
    std::int32_t WindowOuterHeightTwips() override;
    void MoveWindow(std::int32_t leftTwips, std::int32_t topTwips) override;
    void MessageBox(const std::u16string& text) override;
    void SetNotice(const std::u16string& text) override;
    std::optional<std::size_t> ShowMenu(const std::vector<MenuItem>& items,
                                        std::optional<Point> at) override;
    void EndProgram(int exitCode) override;

    // The exit code EndProgram asked for; 0 when it was not called.
    int ExitCode() const { return exitCode_; }

private:
    ModalLoops& loops_;
    HWND window_ = nullptr;
    int exitCode_ = 0;
};

// The program's arguments, folder and files (StartUp.cpp).
class Win32StartUp : public StartUp {
public:
    std::vector<std::u16string> CommandLineArguments() override;
    std::u16string ProgramFolder() override;
    std::u16string FullPath(const std::u16string& path) override;
    bool FileExists(const std::u16string& path) override;
    std::u16string ReadTextFile(const std::u16string& path) override;
};

// Reading other programs' windows (OtherWindows.cpp). The waits on them run
// on the helper thread while the program's window, once attached, answers.
class Win32OtherWindows : public OtherWindows {
public:
    explicit Win32OtherWindows(HelperThread& helper) : helper_(helper) {}
    void Attach(HWND window) { window_ = window; }

    std::optional<Point> CursorPos() override;
    WindowHandle WindowFromPoint(Point pt) override;
    bool WindowExists(WindowHandle hWnd) override;
    std::optional<std::int32_t> WindowTextLength(WindowHandle hWnd) override;
    std::optional<std::u16string> WindowText(WindowHandle hWnd, std::int32_t maxChars) override;
    std::optional<std::u16string> WindowClassName(WindowHandle hWnd) override;
    void EnumTopLevelWindows(const std::function<bool(WindowHandle)>& visit) override;
    std::optional<std::u16string> WindowTitle(WindowHandle hWnd, std::int32_t maxChars) override;
    void WhileAnswering(const std::function<void()>& job) override;

private:
    HelperThread& helper_;
    HWND window_ = nullptr;
    WindowsAtPoints atPoints_{WindowAtPoint, HeldFromDrawingAt};

    static WindowHandle WindowAtPoint(Point pt);
    static bool HeldFromDrawingAt(WindowHandle child, WindowHandle shown, Point pt);
};

// Activating a notes window and typing into it (OtherWindows.cpp, with the
// helpers of Typing.cpp and Keystrokes.cpp).
class Win32NotesTyping : public NotesTyping {
public:
    // Activation and typing stop once the window's stop flag is raised, and
    // while a menu or a box of its own is open.
    Win32NotesTyping(const ModalLoops& loops, const StopFlag& stop, HelperThread& helper)
        : loops_(loops), stop_(stop), helper_(helper) {}
    void Attach(HWND window) { window_ = window; }

    bool ActivateWindow(WindowHandle hWnd) override;
    WindowHandle ForegroundWindow() override;
    TypingResult SendKeys(WindowHandle target, std::u16string_view text) override;

private:
    const ModalLoops& loops_;
    const StopFlag& stop_;
    HelperThread& helper_;
    HWND window_ = nullptr;
};

// Writing into another program's edit control without the keyboard
// (QuietWriting.cpp).
class Win32QuietWriting : public QuietWriting {
public:
    explicit Win32QuietWriting(HelperThread& helper) : helper_(helper) {}
    void Attach(HWND window) { window_ = window; }

    void EnumChildWindows(WindowHandle parent,
                          const std::function<bool(WindowHandle)>& visit) override;
    std::optional<ControlFacts> ControlFactsOf(WindowHandle hWnd) override;
    std::optional<EditSelection> EditGetSelection(WindowHandle hWnd) override;
    bool EditSetSelection(WindowHandle hWnd, EditSelection selection) override;
    bool EditReplaceSelection(WindowHandle hWnd, std::u16string_view text) override;

private:
    // One message to an edit control, bounded; nullopt when not answered.
    std::optional<LRESULT> SendEditMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp);

    HelperThread& helper_;
    HWND window_ = nullptr;
};

// All the pieces, for the main window: attached to it once it exists, and
// handed to frmKibbo.
class Win32Platform {
public:
    // The window that owns the platform hands it the modal loops of its
    // thread, the flag it raises when it closes and the thread that waits on
    // other programs for it; all three outlive the platform.
    Win32Platform(ModalLoops& loops, const StopFlag& stop, HelperThread& helper)
        : window_(loops),
          others_(helper),
          typing_(loops, stop, helper),
          quiet_(helper),
          playersWindow_(loops) {}
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    void Attach(HWND window) {
        window_.Attach(window);
        others_.Attach(window);
        typing_.Attach(window);
        quiet_.Attach(window);
        playersWindow_.AttachMain(window);
    }
    Desktop AsDesktop() { return {window_, startUp_, others_, typing_, quiet_, playersWindow_}; }
    // The players window, for the main window to bind it to its handlers.
    Win32PlayersWindow& PlayersWin() { return playersWindow_; }

    // The window's DPI (96 when it cannot be read).
    static int DpiOf(HWND window) { return Win32OwnWindow::DpiOf(window); }
    // The exit code EndProgram asked for; 0 when it was not called.
    int ExitCode() const { return window_.ExitCode(); }

private:
    Win32OwnWindow window_;
    Win32StartUp startUp_;
    Win32OtherWindows others_;
    Win32NotesTyping typing_;
    Win32QuietWriting quiet_;
    Win32PlayersWindow playersWindow_;
};

}  // namespace kibbo::win32
