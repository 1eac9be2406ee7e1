// The program's own window: its place on the screen, its message boxes and
// its pop-up menu, its text boxes, and the program's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Desktop.h"

namespace kibbo {

// One line of a pop-up menu.
struct MenuItem {
    std::u16string text;
    bool separator = false;  // a line between items; text, greyed and checked unused
    bool greyed = false;     // shown, but cannot be chosen
    bool checked = false;
    // The position in text of the letter that chooses the item from the
    // keyboard (shown underlined); none when unset.
    std::optional<std::size_t> accessKey;
};

// A single-line text box of the program's own window.
class TextBox {
public:
    virtual ~TextBox() = default;
    virtual std::u16string Text() const = 0;
    // Setting a text that differs from the current one runs the box's change
    // handler at once, before SetText returns; setting the same text runs nothing.
    virtual void SetText(const std::u16string& text) = 0;
    virtual void SelectAll() = 0;  // selection start 0, length the whole text
    virtual void SetFocus() = 0;   // runs the box's got-focus handler
};

class OwnWindow {
public:
    virtual ~OwnWindow() = default;
    // The window itself, as other windows are named (0 before it is made).
    virtual WindowHandle Handle() = 0;
    virtual void MakeTopmost() = 0;                     // once, at start-up
    virtual std::int32_t ScreenHeightTwips() = 0;       // the whole screen, not the work area
    virtual std::int32_t WindowOuterHeightTwips() = 0;  // frame and title bar included
    virtual void MoveWindow(std::int32_t leftTwips, std::int32_t topTwips) = 0;
    virtual void MessageBox(const std::u16string& text) = 0;  // modal, OK only
    // The notice in the window's free bottom-right corner, right of the
    // rank buttons: shown with this text, hidden while it is empty. It never
    // takes the focus or activates the window; a click on it runs the
    // window's lblNotFilled_Click.
    virtual void SetNotice(const std::u16string& text) = 0;
    // Shows a pop-up menu of the window and waits for the choice: at the screen
    // point `at` (pixels), or at the window when there is none (opened from
    // the keyboard). Returns the index of the chosen item, nullopt when the
    // menu was closed without a choice.
    virtual std::optional<std::size_t> ShowMenu(const std::vector<MenuItem>& items,
                                                std::optional<Point> at) = 0;
    // Ends the program with this exit code: the window is closed and
    // destroyed (it is never shown when this comes before), and the program
    // ends once the running handler returns.
    virtual void EndProgram(int exitCode) = 0;
};

}  // namespace kibbo
