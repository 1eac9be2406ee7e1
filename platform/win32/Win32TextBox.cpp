#include <vector>

#include "platform/win32/Win32Platform.h"

namespace kibbo::win32 {

std::u16string Win32TextBox::Text() const {
    if (!edit_) return {};
    const int length = GetWindowTextLengthW(edit_);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
    const int copied = GetWindowTextW(edit_, buffer.data(), length + 1);
    return FromWide(buffer.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}

void Win32TextBox::SetText(const std::u16string& text) {
    if (!edit_) return;
    // The same text again changes nothing, not even the selection (an EDIT
    // would put its caret back to the start on WM_SETTEXT).
    if (text == Text()) return;
    SetWindowTextW(edit_, Wide(text));
    if (afterSet_) afterSet_();
}

void Win32TextBox::SelectAll() {
    if (edit_) SendMessageW(edit_, EM_SETSEL, 0, -1);
}

void Win32TextBox::SetFocus() {
    if (edit_) ::SetFocus(edit_);
}

}  // namespace kibbo::win32
