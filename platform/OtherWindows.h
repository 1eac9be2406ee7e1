// Reading other programs' windows: the pointer, the window at a point, the
// top-level windows and their titles, a window's class and text. Every
// message to another program's window is sent with a time limit.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Desktop.h"

namespace kibbo {

class OtherWindows {
public:
    virtual ~OtherWindows() = default;
    // The pointer's position in screen pixels; nullopt when it cannot be read.
    virtual std::optional<Point> CursorPos() = 0;
    virtual WindowHandle WindowFromPoint(Point pt) = 0;  // 0 when there is none
    // Whether hWnd names a window that exists now (0 names none).
    virtual bool WindowExists(WindowHandle hWnd) = 0;
    // The length of a window's text; 0 for a window that does not exist.
    virtual std::optional<std::int32_t> WindowTextLength(WindowHandle hWnd) = 0;
    // The window's text as it copies it, at most maxChars characters (a text
    // that got shorter since its length was asked comes back shorter).
    virtual std::optional<std::u16string> WindowText(WindowHandle hWnd, std::int32_t maxChars) = 0;
    // The window's class name; nullopt when it cannot be read.
    virtual std::optional<std::u16string> WindowClassName(WindowHandle hWnd) = 0;
    // Calls visit for every top-level window until it returns false. Sends no message.
    virtual void EnumTopLevelWindows(const std::function<bool(WindowHandle)>& visit) = 0;
    // A top-level window's title, at most maxChars characters; nullopt when
    // it cannot be read. Sends no message to the window's program.
    virtual std::optional<std::u16string> WindowTitle(WindowHandle hWnd, std::int32_t maxChars) = 0;
    // Runs job, whose operations on other programs' windows wait on them, so
    // that the program's own window goes on answering meanwhile: many such
    // operations at one hand-over.
    virtual void WhileAnswering(const std::function<void()>& job) { job(); }
};

}  // namespace kibbo
