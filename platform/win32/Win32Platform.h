// The platform interface on the Win32 API: the program's own window and its
// text boxes, and the calls that read and type into other programs' windows.
#pragma once

#include <functional>
#include <vector>

#include "platform/Platform.h"
#include "platform/WindowsAtPoints.h"
#include "platform/win32/ModalLoop.h"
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

class Win32Platform : public Platform {
public:
    // The window that owns the platform hands it the modal loops of its
    // thread, the flag it raises when it closes and the thread that waits on
    // other programs for it; all three outlive the platform.
    Win32Platform(ModalLoops& loops, const StopFlag& stop, HelperThread& helper)
        : loops_(loops), stop_(stop), helper_(helper) {}
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    void Attach(HWND window) { window_ = window; }

    // The window's DPI (96 when it cannot be read).
    static int DpiOf(HWND window);

    void MakeTopmost() override;
    std::int32_t ScreenHeightTwips() override;
    std::int32_t WindowOuterHeightTwips() override;
    void MoveWindow(std::int32_t leftTwips, std::int32_t topTwips) override;
    void MessageBox(const std::u16string& text) override;
    std::u16string ProgramFolder() override;
    std::u16string ReadTextFile(const std::u16string& path) override;
    // StartUp.cpp
    bool FileExists(const std::u16string& path) override;
    std::vector<std::u16string> CommandLineArguments() override;
    std::u16string FullPath(const std::u16string& path) override;
    void EndProgram(int exitCode) override;
    // PopupMenu.cpp
    std::optional<std::size_t> ShowMenu(const std::vector<MenuItem>& items,
                                        std::optional<Point> at) override;

    // The exit code EndProgram asked for; 0 when it was not called.
    int ExitCode() const { return exitCode_; }

    bool GetCursorPos(Point& pt) override;
    WindowHandle WindowFromPoint(Point pt) override;
    bool WindowExists(WindowHandle hWnd) override;
    std::optional<std::int32_t> WindowTextLength(WindowHandle hWnd) override;
    std::optional<std::u16string> WindowText(WindowHandle hWnd, std::int32_t bufferChars) override;
    void WhileAnswering(const std::function<void()>& job) override;
    std::u16string WindowClassName(WindowHandle hWnd) override;
    std::optional<std::int32_t> EditLineCount(WindowHandle hWnd) override;
    std::optional<std::int32_t> EditLineIndex(WindowHandle hWnd, std::int32_t line) override;
    std::optional<std::int32_t> EditLineFromChar(WindowHandle hWnd, std::int32_t pos) override;
    std::optional<std::u16string> EditLine(WindowHandle hWnd, std::int32_t line,
                                           std::int32_t maxChars) override;
    void EnumTopLevelWindows(const std::function<bool(WindowHandle)>& visit) override;
    std::u16string WindowTitle(WindowHandle hWnd, std::int32_t maxChars) override;
    bool ActivateWindow(WindowHandle hWnd) override;
    WindowHandle ForegroundWindow() override;
    TypingResult SendKeys(WindowHandle target, std::u16string_view text) override;
    // QuietWriting.cpp
    void EnumChildWindows(WindowHandle parent,
                          const std::function<bool(WindowHandle)>& visit) override;
    std::optional<ControlFacts> ControlFactsOf(WindowHandle hWnd) override;
    std::optional<EditSelection> EditGetSelection(WindowHandle hWnd) override;
    bool EditSetSelection(WindowHandle hWnd, EditSelection selection) override;
    bool EditReplaceSelection(WindowHandle hWnd, std::u16string_view text) override;

private:
    // One line message to an edit control, bounded; nullopt when not answered.
    std::optional<LRESULT> SendEditMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp);

    ModalLoops& loops_;
    const StopFlag& stop_;
    HelperThread& helper_;
    HWND window_ = nullptr;
    int exitCode_ = 0;
    WindowsAtPoints atPoints_{WindowAtPoint, HeldFromDrawingAt};

    static WindowHandle WindowAtPoint(Point pt);
    static bool HeldFromDrawingAt(WindowHandle child, WindowHandle shown, Point pt);
};

}  // namespace kibbo::win32
