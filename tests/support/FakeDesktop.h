// A desktop in memory for the scenario tests: windows of other programs with
// titles and texts, the pointer, the foreground window and the keyboard, plus
// the program's own window (its placement, message boxes, files) and its text
// boxes. It is every piece of the desktop (platform/Desktop.h) at once, and
// every operation the logic calls, whichever piece it belongs to, is recorded
// in one list, in order.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/NotesTyping.h"
#include "platform/OtherWindows.h"
#include "platform/OwnWindow.h"
#include "platform/QuietWriting.h"
#include "platform/StartUp.h"
#include "support/FakePlayersWindow.h"
#include "typing/TypingWay.h"

namespace kibbo::test {

// A single-line text box. Setting a different text by code runs the change
// handler at once, nested, before SetText returns; the same text runs nothing
// and keeps the selection.
class FakeTextBox : public TextBox {
public:
    explicit FakeTextBox(std::u16string initial = {}) : text_(std::move(initial)) {}

    std::function<void()> onChange;
    std::function<void()> onGotFocus;

    std::u16string Text() const override { return text_; }
    void SetText(const std::u16string& text) override;
    void SelectAll() override;
    void SetFocus() override;

    // The user types one character over the selection (a selection of nothing
    // inserts at the caret); the change handler runs when the text changes.
    void Type(char16_t c);
    void Type(std::u16string_view text);
    // The user deletes the selection (the character before the caret when
    // nothing is selected).
    void Erase();
    // The user takes the focus elsewhere (the box does not notice it).
    void LoseFocus() { focused_ = false; }

    bool Focused() const { return focused_; }
    std::size_t SelStart() const { return selStart_; }
    std::size_t SelLength() const { return selLength_; }
    bool WhollySelected() const { return selStart_ == 0 && selLength_ == text_.size(); }
    int ChangeEvents() const { return changeEvents_; }

private:
    void Replace(std::u16string text, std::size_t caret);

    std::u16string text_;
    std::size_t selStart_ = 0;
    std::size_t selLength_ = 0;
    bool focused_ = false;
    int changeEvents_ = 0;
};

// How a window answers an activation.
enum class Activation {
    Comes,            // comes to the foreground
    Refuses,          // the activation reports failure
    ForegroundStays,  // the activation reports success, yet the foreground does not move
};

// The control that has the keyboard focus in a window: its class, its answer
// to WM_GETDLGCODE (nullopt: no answer in time), whether its client area is
// empty, or no control at all; typing/TypingWay.h says how it is typed into.
struct FakeFocus {
    std::u16string windowClass = u"Edit";
    std::optional<std::uint32_t> dialogCode = kDlgcWantChars | kDlgcHasSetSel;
    bool empty = false;
    bool none = false;  // the focus is on nothing
};

struct FakeWindow {
    WindowHandle parent = 0;  // 0 for a top-level window
    std::u16string title;     // top-level windows
    std::u16string text;      // the text that length and text queries read
    bool open = true;
    bool hung = false;  // its thread does not answer text queries or activations in time
    Activation activation = Activation::Comes;
    // When set, the text becomes this right after the next length query.
    std::optional<std::u16string> textAfterLengthQuery;
    // When set, its thread stops answering right after the next length query.
    bool hangsAfterLengthQuery = false;
    // When set, the window closes right after its title has been read.
    bool closesAfterTitleRead = false;
    // Its own focus control; unset: the desktop's `focus`.
    std::optional<FakeFocus> focus;
    // Its class. An "Edit" and a RichEdit class answer the selection
    // messages as those controls do; any other class does not.
    std::u16string windowClass = u"Static";
    // An answer that disagrees with its text: WM_GETTEXTLENGTH this many
    // characters more than the text holds (the system allows a length above
    // the text's).
    int lengthOffBy = 0;
    // As a notes box: EM_REPLACESEL replaces the selection, but its answer
    // comes too late for the sender.
    bool writesAnswerLate = false;

    // As a notes box, for writing without the keyboard. Shown and enabled
    // count its parents too.
    bool visible = true;
    bool enabled = true;
    bool readOnly = false;
    std::int64_t area = 200 * 100;
    // The selection in the control's positions (a RichEdit's CR LF is one).
    std::int32_t selStart = 0;
    std::int32_t selEnd = 0;
    // Runs after each selection message answered (EM_GETSEL, EM_SETSEL,
    // EM_REPLACESEL): the player types between two of them.
    std::function<void(FakeWindow&)> afterSelectionMessage;
};

struct Keystroke {
    WindowHandle receiver;  // the window whose focused control got the key
    char16_t ch;
};

class FakeDesktop : public OwnWindow,
                    public StartUp,
                    public OtherWindows,
                    public NotesTyping,
                    public QuietWriting {
public:
    // All the pieces, as the program's window is handed them.
    Desktop AsDesktop() { return {*this, *this, *this, *this, *this, playersWindow}; }

    // The players window: a piece of its own, with its own record of calls
    // (its menu and the main window's are different menus).
    FakePlayersWindow playersWindow;

    // --- scene ---
    WindowHandle AddTopLevel(std::u16string title, std::u16string text = {});
    WindowHandle AddChild(WindowHandle parent, std::u16string text);
    // An edit control (class "Edit", or a RichEdit's) holding text, as a notes
    // box is, with the caret at the text's end.
    WindowHandle AddEdit(WindowHandle parent, std::u16string text,
                         std::u16string windowClass = u"Edit");
    // The player types text into an edit control over its selection, as keys
    // do: the caret ends after it. A line feed is a line end.
    void PlayerTypes(WindowHandle edit, std::u16string_view text);
    FakeWindow& Window(WindowHandle hWnd) { return windows_.at(hWnd); }
    void Close(WindowHandle hWnd) { windows_.at(hWnd).open = false; }
    void PlaceAt(Point pt, WindowHandle hWnd) { atPoint_[Key(pt)] = hWnd; }
    // Every character typed into hWnd, in order.
    std::u16string TypedInto(WindowHandle hWnd) const;

    Point pointer{};
    bool pointerReadable = true;
    WindowHandle foreground = 0;
    // When true the keyboard behaves as raw synthesised input does: the keys land
    // in whatever window is in the foreground, whichever target was named.
    bool keysFollowForeground = false;

    // The focus control in every window that has none of its own
    // (FakeWindow::focus). A control typed into with posted characters gets
    // them one at a time (typing/KeystrokeTyping.h): each checked before it
    // goes, and landing in the foreground window of the moment it is taken; a
    // new line is the key '\r'. The checks read what follows.
    FakeFocus focus;
    bool modifierHeld = false;
    bool focusMoved = false;            // the target's focus is no longer the control chosen
    int keystrokesBeforeDeadline = -1;  // keys that fit before the deadline; -1: all
    bool keystrokesNotTaken = false;    // the target's thread does not take them in time
    // Runs after each posted character has been taken, with the number taken so
    // far in this text: the user or the client changing things between two keys.
    std::function<void(std::size_t)> afterKeystroke;
    // Runs after SendKeys has delivered a text, with its target.
    std::function<void(WindowHandle)> afterSendKeys;

    // --- the program's own window ---
    // Its handle: not among the other programs' windows (no enumeration
    // lists it), but it can be activated and be the foreground window.
    WindowHandle ownWindow = 0x1000;
    // Runs when the foreground moves from the program's own window to
    // another one: the window's focus control loses the focus.
    std::function<void()> ownDeactivated;
    std::int32_t screenHeightTwips = 11520;
    std::int32_t outerHeightTwips = 1590;
    std::u16string programFolder = u"C:\\Kibbo";
    // path -> contents; paths are found as on Windows, whatever the case of
    // their letters and with "/" for "\\".
    std::map<std::u16string, std::u16string> files;
    std::vector<std::u16string> arguments;  // the start options
    std::u16string currentFolder = u"C:\\Users\\Ann";
    // What the player picks in the next menus, in order; nullopt closes a menu
    // without a choice. An empty queue closes it too.
    std::vector<std::optional<std::size_t>> menuChoices;
    // Runs inside every menu and message box while it is open, as the
    // system's modal loops let the timer's ticks through: a test ticks here.
    // calls.back() names the one open ("ShowMenu", "MessageBox").
    std::function<void()> whileModal;

    // --- what happened ---
    std::vector<std::string> calls;  // every operation, by name, in order
    std::vector<Point> moves;        // MoveWindow(left, top)
    int topmostCount = 0;
    std::vector<std::u16string> messageBoxes;
    std::u16string notice;  // as SetNotice left it; empty: hidden
    bool unloaded = false;
    std::optional<int> exitCode;  // set by EndProgram
    struct ShownMenu {
        std::vector<MenuItem> items;
        std::optional<Point> at;
    };
    std::vector<ShownMenu> menus;
    std::vector<WindowHandle> activations;
    std::vector<Keystroke> keystrokes;
    std::vector<WindowHandle> enumerated;       // windows visited, over all enumerations
    std::vector<std::int32_t> titleCharsAsked;  // maxChars of every WindowTitle, in order
    // Messages sent to each window (text, line and selection messages); title
    // reads, class names and facts are no messages.
    std::map<WindowHandle, int> messagesTo;
    int MessagesTo(WindowHandle hWnd) const {
        auto it = messagesTo.find(hWnd);
        return it == messagesTo.end() ? 0 : it->second;
    }
    int replacements = 0;  // EM_REPLACESEL answered, over all windows

    // OwnWindow
    WindowHandle Handle() override;
    void MakeTopmost() override;
    std::int32_t ScreenHeightTwips() override;
    std::int32_t WindowOuterHeightTwips() override;
    void MoveWindow(std::int32_t leftTwips, std::int32_t topTwips) override;
    void MessageBox(const std::u16string& text) override;
    void SetNotice(const std::u16string& text) override;
    std::optional<std::size_t> ShowMenu(const std::vector<MenuItem>& items,
                                        std::optional<Point> at) override;
    void EndProgram(int exitCode) override;
    // StartUp
    std::vector<std::u16string> CommandLineArguments() override;
    std::u16string ProgramFolder() override;
    std::u16string FullPath(const std::u16string& path) override;
    bool FileExists(const std::u16string& path) override;
    std::u16string ReadTextFile(const std::u16string& path) override;
    // OtherWindows
    std::optional<Point> CursorPos() override;
    WindowHandle WindowFromPoint(Point pt) override;
    bool WindowExists(WindowHandle hWnd) override;
    std::optional<std::int32_t> WindowTextLength(WindowHandle hWnd) override;
    std::optional<std::u16string> WindowText(WindowHandle hWnd, std::int32_t maxChars) override;
    std::optional<std::u16string> WindowClassName(WindowHandle hWnd) override;
    void EnumTopLevelWindows(const std::function<bool(WindowHandle)>& visit) override;
    std::optional<std::u16string> WindowTitle(WindowHandle hWnd, std::int32_t maxChars) override;
    // NotesTyping
    bool ActivateWindow(WindowHandle hWnd) override;
    WindowHandle ForegroundWindow() override;
    TypingResult SendKeys(WindowHandle target, std::u16string_view text) override;
    // QuietWriting
    void EnumChildWindows(WindowHandle parent,
                          const std::function<bool(WindowHandle)>& visit) override;
    std::optional<ControlFacts> ControlFactsOf(WindowHandle hWnd) override;
    std::optional<EditSelection> EditGetSelection(WindowHandle hWnd) override;
    bool EditSetSelection(WindowHandle hWnd, EditSelection selection) override;
    bool EditReplaceSelection(WindowHandle hWnd, std::u16string_view text) override;

private:
    static std::int64_t Key(Point pt) {
        return (static_cast<std::int64_t>(pt.x) << 32) | static_cast<std::uint32_t>(pt.y);
    }
    FakeWindow* Find(WindowHandle hWnd);
    // The window when it answers the selection messages now (rich: a RichEdit).
    FakeWindow* SelectionAnswering(WindowHandle hWnd, bool* rich);
    void ReplaceSelection(FakeWindow& w, bool rich, std::u16string_view text);
    const std::u16string* FindFile(const std::u16string& path) const;
    WindowHandle Add(FakeWindow w);
    TypingResult DeliverKeys(WindowHandle target, std::u16string_view text);
    bool SendKeystrokes(WindowHandle target, std::u16string_view text);

    std::map<WindowHandle, FakeWindow> windows_;  // handles in creation order
    std::map<std::int64_t, WindowHandle> atPoint_;
    WindowHandle nextHandle_ = 0x10010;
};

}  // namespace kibbo::test
